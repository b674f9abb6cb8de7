// The small mark in the window's top right corner that says skipping or automatic
// reading is on. It lies over the picture and lets every click through to it.
#pragma once

#include <QLabel>

#include "frontend/reading_modes.h"

namespace vor {

class ReadingMark : public QLabel {
 public:
  // A child of `window`, hidden until a mode is shown.
  explicit ReadingMark(QWidget& window);

  void Show(ReadingMode mode);

  // The mark's colours, which the window's own never use.
  static constexpr unsigned kSkipColor = 0xC02040;
  static constexpr unsigned kAutoColor = 0x2050C0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
};

}  // namespace vor
