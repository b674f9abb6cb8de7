// The one window: built from the window definition, set up once by OnCreate,
// and wired so that every mouse event reaches one engine operation.
#pragma once

#include <QWidget>
#include <array>
#include <map>
#include <string>

#include "app/qt_controls.h"
#include "frontend/window_start.h"

namespace vor {

class HistoryView;

class MainWindow : public QWidget, public WindowHost {
 public:
  // Builds the controls from the definition, then runs OnCreate with `options`.
  explicit MainWindow(StartOptions options = {});
  ~MainWindow() override;

  // The control of that name; raises the range error for an unknown name.
  WidgetControl& FindControl(const std::string& name) const;
  QWidget& FindWidget(const std::string& name) const;

  // Shows the window at `zoom` times its size (1..4), see window_zoom.h, or at the
  // largest zoom that keeps it inside the screen's available area. In full screen it
  // only sets the zoom that leaving full screen comes back to.
  void SetZoom(int zoom);
  // The largest zoom at which the window, frame included, fits the screen it is on.
  int LargestWindowedZoom() const;

  // Full screen: the content at the largest whole factor the screen holds, centred on
  // black. Leaving it brings back the windowed zoom and position. Remembered.
  void SetFullScreen(bool fullScreen);
  bool FullScreen() const { return fullScreen_; }
  // The content's top-left corner in the window and its factor, as drawn now.
  QRect ContentGeometry() const;

  std::array<Control*, 8> ChoiceLabels{};
  std::array<Control*, 3> LoadButtons{};

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildFromDefinition();
  void WireHandlers();
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  void OnCreate();
  void OnFirstShow();
  void ApplyZoomToControls();
  void LayOutContent();
  void FollowWindowState();

  // The window's side of the start-up that every front end shares.
  Control& ControlNamed(std::string_view name) override;
  PictureControl& PictureNamed(std::string_view name) override;
  void SetClientSize(int width, int height) override;

  std::map<std::string, std::pair<QWidget*, WidgetControl*>, std::less<>> controls_;
  QWidget* stage_ = nullptr;  // holds the pages; the window around it is black in full screen
  HistoryView* history_ = nullptr;
  StartOptions options_;
  bool firstShowSeen_ = false;
  bool fullScreen_ = false;
  int windowedZoom_ = 1;
  QPoint windowedPosition_;
  QSize clientSize_{0, 0};  // in the window's own units
};

// The font of a definition: "ＭＳ Ｐゴシック" where installed, else a proportional
// Japanese face, at the given pixel height.
QFont DefinitionFont(int pixelHeight, bool bold);

}  // namespace vor
