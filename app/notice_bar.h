// The author's notices of live reload: a bar along the bottom of the window that the
// mouse and the keyboard pass through, so that the story goes on under it.
#pragma once

#include <QLabel>

#include "frontend/live_reload.h"

namespace vor {

class NoticeBar : public QLabel, public ReloadNotice {
 public:
  // A child of `window`, hidden until there is something to say.
  explicit NoticeBar(QWidget& window);

  void ShowNotice(const std::string& textUtf8) override;
  void HideNotice() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
};

}  // namespace vor
