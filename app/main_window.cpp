#include "app/main_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QPainter>

#include "app/error_report.h"
#include "app/key_input.h"
#include "frontend/main_loop.h"
#include "frontend/window_definition.h"
#include "frontend/window_metrics.h"
#include "app/window_zoom.h"
#include "engine/application.h"
#include "common/errors.h"
#include "engine/story_engine.h"
#include "media/music.h"
#include "media/sound_effects.h"
#include "common/code_page.h"

namespace vor {

QFont DefinitionFont(int pixelHeight, bool bold) {
  static const QStringList families = [] {
    QStringList present;
    const QStringList installed = QFontDatabase::families();
    for (const char* family : vor::window::kFontFamilies)
      if (installed.contains(QString::fromUtf8(family))) present << QString::fromUtf8(family);
    return present;
  }();
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

namespace {

std::string SjisCaption(std::string_view utf8) {
  return Utf8ToSjis(utf8).value_or(std::string(utf8));
}

WidgetControl* CreateControl(ControlKind kind, QWidget* parent, QWidget*& widget) {
  switch (kind) {
    case ControlKind::Panel:
    case ControlKind::BevelledPanel: {
      auto* panel = new PanelWidget(parent, kind == ControlKind::BevelledPanel);
      widget = panel;
      return panel;
    }
    case ControlKind::Label:
    case ControlKind::CentredLabel: {
      auto* label = new LabelWidget(parent, kind == ControlKind::CentredLabel ? Qt::AlignHCenter : Qt::AlignLeft);
      widget = label;
      return label;
    }
    case ControlKind::Picture: {
      auto* picture = new PictureWidget(parent);
      widget = picture;
      return picture;
    }
    case ControlKind::Button: {
      auto* button = new ButtonWidget(parent);
      widget = button;
      return button;
    }
  }
  throw RangeError();
}

}  // namespace

MainWindow::MainWindow() {
  const WindowFrameDefinition& form = WindowFrame();
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(DefinitionFont(form.font.pixelHeight, form.font.bold));
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The title bar stays empty. Qt replaces an empty title with the application's name,
  // so the title is one zero-width space; the desktop lists the window by its class.
  setWindowTitle(QStringLiteral("\u200B"));
  move(form.left, form.top);
  SetClientWidth(form.clientWidth);
  SetClientHeight(form.clientHeight);
  BuildFromDefinition();
  WireHandlers();
  new KeyInput(*this);
  Guarded([this] { OnCreate(); });
}

void MainWindow::BuildFromDefinition() {
  for (const ControlDefinition& def : ControlDefinitions()) {
    QWidget* parent = def.parent == "window" ? this : &FindWidget(std::string(def.parent));
    QWidget* widget = nullptr;
    WidgetControl* control = CreateControl(def.kind, parent, widget);
    widget->setObjectName(QString::fromUtf8(def.name.data(), static_cast<qsizetype>(def.name.size())));
    control->SetLogicalFont(DefinitionFont(def.font.pixelHeight, def.font.bold));
    control->SetBounds(QRect(def.left, def.top, def.width, def.height));
    if (def.color) {
      control->SetColor(*def.color);
    } else {
      control->UseParentColor();
    }
    control->SetFontColor(def.font.color);
    if (!def.captionUtf8.empty()) control->SetCaption(SjisCaption(def.captionUtf8));
    control->SetTag(def.tag);
    control->SetVisible(def.visible);
    controls_.emplace(std::string(def.name), std::make_pair(widget, control));
  }
}

WidgetControl& MainWindow::FindControl(const std::string& name) const {
  const auto found = controls_.find(name);
  if (found == controls_.end()) throw RangeError();
  return *found->second.second;
}

QWidget& MainWindow::FindWidget(const std::string& name) const {
  const auto found = controls_.find(name);
  if (found == controls_.end()) throw RangeError();
  return *found->second.first;
}

// The wiring table: no other control and no other event has a handler.
void MainWindow::WireHandlers() {
  const auto each = [this](std::initializer_list<const char*> names, auto wire) {
    for (const char* name : names) {
      WidgetControl& control = FindControl(name);
      wire(control);
      FindWidget(name).setMouseTracking(static_cast<bool>(control.handlers.mouseMove));
    }
  };
  const auto guarded = [](auto action) { return [action] { Guarded(action); }; };

  each({"pictureArea", "pictureImage", "textArea", "messageLabel"}, [&](WidgetControl& c) {
    c.handlers.click = guarded([this] { OnPageClick(); });
    c.handlers.doubleClick = guarded([this] { OnPageClick(); });
    c.handlers.mouseMove = guarded([this] { OnPointerOffChoices(); });
    c.handlers.contextPopup = guarded([this] { OnRightClick(); });
  });
  each({"choiceLabel0", "choiceLabel1", "choiceLabel2", "choiceLabel3", "choiceLabel4", "choiceLabel5", "choiceLabel6", "choiceLabel7"}, [&](WidgetControl& c) {
    c.handlers.click = guarded([this, &c] { OnChoiceClick(c); });
    c.handlers.mouseMove = guarded([this, &c] { OnChoiceHover(c); });
    c.handlers.contextPopup = guarded([this] { OnRightClick(); });
  });
  each({"saveButton0", "saveButton1", "saveButton2"},
       [&](WidgetControl& c) { c.handlers.click = guarded([this, &c] { OnSaveClick(c); }); });
  each({"loadButton0", "loadButton1", "loadButton2"},
       [&](WidgetControl& c) { c.handlers.click = guarded([this, &c] { OnLoadClick(c); }); });
  each({"cancelButton"}, [&](WidgetControl& c) { c.handlers.click = guarded([this] { OnCancelClick(); }); });
  each({"dataMenuPage", "dataMenuTitle", "saveButton0", "saveButton1", "saveButton2", "loadButton0", "loadButton1", "loadButton2", "cancelButton"},
       [&](WidgetControl& c) { c.handlers.contextPopup = guarded([this] { OnDataMenuRightClick(); }); });
}

void MainWindow::SetClientWidth(int width) {
  clientSize_.setWidth(width);
  setFixedSize(Zoomed(clientSize_.width()), Zoomed(clientSize_.height()));
}

void MainWindow::SetClientHeight(int height) {
  clientSize_.setHeight(height);
  setFixedSize(Zoomed(clientSize_.width()), Zoomed(clientSize_.height()));
}

void MainWindow::SetZoom(int zoom) {
  SetWindowZoom(zoom);
  for (auto& [name, control] : controls_) control.second->ApplyZoom();
  setFixedSize(Zoomed(clientSize_.width()), Zoomed(clientSize_.height()));
}

void MainWindow::PlacePage(Control& page) {
  page.SetLeft(-1);
  page.SetTop(-1);
  page.SetWidth(vor::window::kPageWidth);
  page.SetHeight(vor::window::kPageHeight);
  page.SetVisible(false);
}

void MainWindow::OnCreate() {
  MidiClose();
  WaveStop();
  SetClientWidth(vor::window::kClientWidth);
  SetClientHeight(vor::window::kClientHeight);
  InitTimers();
  PlacePage(FindControl("playPage"));
  FindControl("pictureImage").SetVisible(false);
  FindControl("messageLabel").SetCaption("");
  PlacePage(FindControl("dataMenuPage"));
  FindControl("playPage").SetVisible(true);
  for (int i = 0; i < static_cast<int>(ChoiceLabels.size()); ++i) {
    Control& label = FindControl("choiceLabel" + std::to_string(i));
    At(ChoiceLabels, i) = &label;
    label.SetTag(i);
  }
  for (int i = 0; i < static_cast<int>(LoadButtons.size()); ++i) {
    Control& button = FindControl("loadButton" + std::to_string(i));
    At(LoadButtons, i) = &button;
    button.SetTag(i);
  }
  vor::window::ConfigureEngineForWindow();
  BindEngine(&FindControl("messageLabel"), dynamic_cast<PictureWidget*>(&FindControl("pictureImage")), ChoiceLabels,
             &FindControl("pictureArea"), &FindControl("playPage"), &FindControl("dataMenuPage"), LoadButtons);
  ResetEngine();
  if (!LoadScript(kScriptFileName)) return;
  // A first step that fails (say, a broken first picture) is reported, and the story
  // still gets its automatic-step tick: the engine counts the failed command as done.
  Guarded(AdvanceScript);
  SetTimerInterval(2, 100);
}

void MainWindow::OnPageClick() { AdvanceScript(); }
void MainWindow::OnChoiceClick(const Control& sender) { SelectChoice(sender.Tag()); }
void MainWindow::OnChoiceHover(const Control& sender) { HighlightChoice(sender.Tag()); }
void MainWindow::OnPointerOffChoices() { ClearHighlight(); }
void MainWindow::OnRightClick() { OpenDataMenu(); }
void MainWindow::OnDataMenuRightClick() { CloseDataMenu(); }
void MainWindow::OnCancelClick() { CloseDataMenu(); }
void MainWindow::OnSaveClick(const Control& sender) { SaveToSlot(sender.Tag()); }
void MainWindow::OnLoadClick(const Control& sender) { LoadFromSlot(sender.Tag()); }
void MainWindow::OnFirstPaint() { RunMainLoop(); }

void MainWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(WindowFrame().color));
}

// The pages cover the whole client area, so the window itself is never painted: the
// main loop starts from the first show instead, once that notification is over (the
// loop pumps events itself, which no notification handler may do).
void MainWindow::showEvent(QShowEvent*) {
  if (firstShowSeen_) return;
  firstShowSeen_ = true;
  QMetaObject::invokeMethod(this, [this] { Guarded([this] { OnFirstPaint(); }); }, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  App().Terminate();
}

}  // namespace vor
