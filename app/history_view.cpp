/*
 * Draws the page history over the window's content and takes all mouse input while it shows. The
 * view subscribes to the history's changed callback, so each change either spreads it over the
 * stage and repaints it, or hides it. Painting takes the text area's and the message label's
 * place, colour and font from the main window's controls. A left press and release on the view, or
 * a context menu, closes the history. Destroying the view unhooks the callback and closes the
 * history.
 */
#include "app/history_view.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/main_window.h"
#include "app/qt_controls.h"
#include "app/trace.h"
#include "frontend/page_history.h"
#include "frontend/window_metrics.h"

namespace vor {
namespace {

// The mark's font, small enough to sit in the corner of the picture area.
constexpr int kMarkPixelHeight = 10;

// A control's rectangle in the window's units, from its parents' offsets.
QRect InClientUnits(const MainWindow& window, const char* name, std::initializer_list<const char*> parents) {
  // Parents are listed innermost first, and each one's offset is added: messageLabel at (8,4) in
  // textArea at (0,300) in playPage at (0,0) gives (8,304).
  const Control& control = window.FindControl(name);
  QRect rect(control.Left(), control.Top(), control.Width(), control.Height());
  for (const char* parent : parents) {
    const Control& outer = window.FindControl(parent);
    rect.translate(outer.Left(), outer.Top());
  }
  return rect;
}

}  // namespace

HistoryView::HistoryView(MainWindow& window, QWidget& stage) : QWidget(&stage), window_(window) {
  setObjectName(QStringLiteral("historyView"));
  setMouseTracking(true);
  hide();
  // The callback captures this, so the destructor clears it before the view goes.
  History().changed = [this] { Follow(); };
}

HistoryView::~HistoryView() {
  History().changed = nullptr;
  History().Close();
}

void HistoryView::Follow() {
  if (History().Showing()) {
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
  } else {
    hide();
  }
}

void HistoryView::paintEvent(QPaintEvent*) {
  const PageHistory& history = History();
  // Nothing is drawn when the history is hidden or has no pages, so Page is never asked for with a
  // count of zero.
  if (!history.Showing() || history.Count() == 0) return;
  QPainter painter(this);
  ScaleToZoom(painter);

  const QRect textArea = InClientUnits(window_, "textArea", {"playPage"});
  const QRect message = InClientUnits(window_, "messageLabel", {"textArea", "playPage"});
  const Control& label = window_.FindControl("messageLabel");
  painter.fillRect(textArea, ToQColor(window_.FindControl("textArea").Color()));
  painter.setPen(ToQColor(label.FontColor()));
  painter.save();
  painter.translate(message.topLeft());
  // The origin is now the label's corner, so this clip keeps long page text inside the label's
  // box.
  painter.setClipRect(QRect(QPoint(0, 0), message.size()));
  const QString page = QString::fromStdString(HistoryPageText(history.Page(history.ShownBack())));
  Trace("history", qPrintable(QString(page).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")) +
                                        QString::fromStdString(HistoryMark(history))));
  DrawCaptionText(painter,
                  DefinitionFont(window::kMessageFont.pixelHeight, window::kMessageFont.bold), page,
                  message.width(), Qt::AlignLeft);
  painter.restore();

  // The mark: a tab in the text area's colours on the picture area's lower right corner.
  const QFont markFont = DefinitionFont(kMarkPixelHeight, false);
  const QString mark = QString::fromStdString(HistoryMark(history));
  const QFontMetrics metrics(markFont);
  const int width = metrics.horizontalAdvance(mark) + 6;
  const int height = metrics.height() + 2;
  // The tab's bottom meets the text area's top and its right edge sits 2 units in: with width 30
  // and textArea.right() 639, left is 640-30-2 = 608.
  const QRect tab(textArea.right() + 1 - width - 2, textArea.top() - height, width, height);
  painter.fillRect(tab, ToQColor(window_.FindControl("textArea").Color()));
  painter.setFont(markFont);
  painter.drawText(tab, Qt::AlignCenter, mark);
}

void HistoryView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // The press is remembered, so a release only closes the view if its press also landed here and
  // not before the view showed.
  if (event->button() == Qt::LeftButton) leftPressed_ = true;
}

void HistoryView::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton || !leftPressed_) return;
  leftPressed_ = false;
  History().Close();
}

// Accepted and ignored, so double clicks and moves stop here and never reach the story below.
void HistoryView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void HistoryView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void HistoryView::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  History().Close();
}

}  // namespace vor
