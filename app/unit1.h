// The one window, Form1: built from the window definition, set up once by FormCreate,
// and wired so that every mouse event reaches one engine operation.
#pragma once

#include <QWidget>
#include <array>
#include <map>
#include <string>

#include "app/qt_controls.h"

namespace vor {

class TForm1 : public QWidget {
 public:
  // Builds the controls from the definition, then runs FormCreate.
  TForm1();

  // The control of that name; raises the range error for an unknown name.
  WidgetControl& FindControl(const std::string& name) const;
  QWidget& FindWidget(const std::string& name) const;

  std::array<Control*, 8> ChoiceLabelRefs{};
  std::array<Control*, 3> LoadButtonRefs{};

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildFromDefinition();
  void WireHandlers();
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  static void PlacePage(Control& page);

  void FormCreate();
  void PanelCgClick();
  void SelectsClick(const Control& sender);
  void SelectsMouseMove(const Control& sender);
  void SelectsMouseOut();
  void OnRightClick();
  void On2Cancel();
  void But2CancelClick();
  void OnSave(const Control& sender);
  void OnLoad(const Control& sender);
  void FormPaint();

  std::map<std::string, std::pair<QWidget*, WidgetControl*>, std::less<>> controls_;
  bool firstShowSeen_ = false;
};

// The font of a definition: "ＭＳ Ｐゴシック" where installed, else a proportional
// Japanese face, at the given pixel height.
QFont DefinitionFont(int pixelHeight, bool bold);

}  // namespace vor
