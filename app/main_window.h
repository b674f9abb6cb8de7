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

class MainWindow : public QWidget, public WindowHost {
 public:
  // Builds the controls from the definition, then runs OnCreate with `options`.
  explicit MainWindow(StartOptions options = {});
  ~MainWindow() override;

  // The control of that name; raises the range error for an unknown name.
  WidgetControl& FindControl(const std::string& name) const;
  QWidget& FindWidget(const std::string& name) const;

  // Shows the window at `zoom` times its size (1..4), see window_zoom.h.
  void SetZoom(int zoom);

  std::array<Control*, 8> ChoiceLabels{};
  std::array<Control*, 3> LoadButtons{};

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildFromDefinition();
  void WireHandlers();
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  void OnCreate();
  void OnFirstShow();

  // The window's side of the start-up that every front end shares.
  Control& ControlNamed(std::string_view name) override;
  PictureControl& PictureNamed(std::string_view name) override;
  void SetClientSize(int width, int height) override;

  std::map<std::string, std::pair<QWidget*, WidgetControl*>, std::less<>> controls_;
  StartOptions options_;
  bool firstShowSeen_ = false;
  QSize clientSize_{0, 0};  // in the window's own units
};

// The font of a definition: "ＭＳ Ｐゴシック" where installed, else a proportional
// Japanese face, at the given pixel height.
QFont DefinitionFont(int pixelHeight, bool bold);

}  // namespace vor
