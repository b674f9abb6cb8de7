// The history of pages as the reader sees it: over the text area, one earlier page at a
// time in the message's own font and colours, with a small mark saying which page of
// how many. It covers the whole window so that no click or hover reaches the story
// while it shows; a click or a right click closes it.
#pragma once

#include <QWidget>

namespace vor {

class MainWindow;

class HistoryView : public QWidget {
 public:
  // A child of `stage`, the widget that holds the window's content.
  HistoryView(MainWindow& window, QWidget& stage);
  ~HistoryView() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Follow();
  MainWindow& window_;
  bool leftPressed_ = false;
};

}  // namespace vor
