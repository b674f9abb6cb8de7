#include "app/notice_bar.h"

#include <QEvent>
#include <iostream>

#include "app/window_zoom.h"

namespace vor {
namespace {

// Small enough to leave most of the page readable, large enough for kanji.
constexpr int kFontPixels = 10;
constexpr int kMargin = 2;

}  // namespace

NoticeBar::NoticeBar(QWidget& window) : QLabel(&window) {
  setObjectName(QStringLiteral("reloadNotice"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setWordWrap(true);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0x30, 0x10, 0x10));
  colours.setColor(QPalette::WindowText, QColor(0xFF, 0xF0, 0xC0));
  setPalette(colours);
  hide();
  window.installEventFilter(this);
}

void NoticeBar::ShowNotice(const std::string& textUtf8) {
  // Also for the terminal the author started the player from.
  std::cerr << "v_or: " << textUtf8 << std::endl;
  setText(QString::fromStdString(textUtf8));
  Place();
  show();
  raise();
}

void NoticeBar::HideNotice() { hide(); }

bool NoticeBar::eventFilter(QObject* watched, QEvent* event) {
  // The window changes size with its zoom.
  if (watched == parent() && event->type() == QEvent::Resize && isVisible()) Place();
  return false;
}

void NoticeBar::Place() {
  QFont font = this->font();
  font.setPixelSize(Zoomed(kFontPixels));
  setFont(font);
  setContentsMargins(Zoomed(kMargin), Zoomed(kMargin), Zoomed(kMargin), Zoomed(kMargin));
  const QWidget* window = parentWidget();
  const int width = window->width();
  const int height = std::min(heightForWidth(width), window->height());
  setGeometry(0, window->height() - height, width, height);
}

}  // namespace vor
