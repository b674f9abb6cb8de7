/*
 * Shows the mode mark as a label that is a child of the window and ignores the mouse. Show hides
 * it for Off; for Skip or Auto it sets the word and colour, places it, and raises it above its
 * siblings. Place sizes the label to its text at the zoomed font and pins it to the top right.
 * Filtering the window's resize events keeps it there as the zoom changes.
 */
#include "app/reading_mark.h"

#include <QEvent>

#include "app/main_window.h"
#include "app/window_zoom.h"

namespace vor {
namespace {

constexpr int kMargin = 2;
constexpr int kFontPixels = 10;

// Pads to six hex digits, so 0x2050C0 becomes "#2050c0" and a value such as 0x00FF00 keeps its
// leading zeros.
QString ColourName(unsigned rgb) { return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')); }

}  // namespace

ReadingMark::ReadingMark(QWidget& window) : QLabel(&window) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAlignment(Qt::AlignCenter);
  hide();
  window.installEventFilter(this);
}

void ReadingMark::Show(ReadingMode mode) {
  if (mode == ReadingMode::Off) {
    hide();
    return;
  }
  const bool skip = mode == ReadingMode::Skip;
  setText(skip ? QStringLiteral("スキップ") : QStringLiteral("オート"));
  setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; padding: 0 %2px; }")
                    .arg(ColourName(skip ? kSkipColor : kAutoColor))
                    .arg(Zoomed(2)));
  Place();
  show();
  raise();
}

// The window changes size with its zoom; the mark keeps its corner and its share.
bool ReadingMark::eventFilter(QObject*, QEvent* event) {
  // A hidden mark is left alone, because Show places it again before showing it.
  if (event->type() == QEvent::Resize && isVisible()) Place();
  return false;
}

void ReadingMark::Place() {
  QFont small = DefinitionFont(Zoomed(kFontPixels), true);
  setFont(small);
  adjustSize();
  const QWidget* window = parentWidget();
  // The x position is the window's width less the label's width and the zoomed margin, so the
  // mark's right edge stays that margin away from the window's edge.
  move(window->width() - width() - Zoomed(kMargin), Zoomed(kMargin));
}

}  // namespace vor
