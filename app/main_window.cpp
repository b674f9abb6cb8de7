#include "app/main_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QPainter>

#include "app/error_report.h"
#include "app/key_input.h"
#include "app/notice_bar.h"
#include "frontend/live_reload.h"
#include "frontend/main_loop.h"
#include "frontend/window_definition.h"
#include "frontend/event_wiring.h"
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

MainWindow::MainWindow(StartOptions options) : options_(std::move(options)) {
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
  TheLiveReload().SetNotice(new NoticeBar(*this));
  Guarded([this] { OnCreate(); });
}

MainWindow::~MainWindow() {
  TheLiveReload().Stop();
  TheLiveReload().SetNotice(nullptr);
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

// Every route of the wiring table, and only those, reaches the engine.
void MainWindow::WireHandlers() {
  for (const EventRoute& route : EventRoutes()) {
    WidgetControl& control = FindControl(std::string(route.control));
    std::function<void()> action = [&route, &control] { Guarded([&route, &control] { route.action(control.Tag()); }); };
    switch (route.event) {
      case WindowEvent::Click: control.handlers.click = std::move(action); break;
      case WindowEvent::DoubleClick: control.handlers.doubleClick = std::move(action); break;
      case WindowEvent::MouseMove: control.handlers.mouseMove = std::move(action); break;
      case WindowEvent::ContextPopup: control.handlers.contextPopup = std::move(action); break;
    }
  }
  for (const auto& [name, entry] : controls_) entry.first->setMouseTracking(Handles(name, WindowEvent::MouseMove));
}

Control& MainWindow::ControlNamed(std::string_view name) { return FindControl(std::string(name)); }

PictureControl& MainWindow::PictureNamed(std::string_view name) {
  auto* picture = dynamic_cast<PictureControl*>(&FindControl(std::string(name)));
  if (picture == nullptr) throw RangeError();
  return *picture;
}

void MainWindow::SetClientSize(int width, int height) {
  SetClientWidth(width);
  SetClientHeight(height);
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

void MainWindow::OnCreate() {
  BoundControls bound;
  try {
    StartWindow(*this, bound, options_);
  } catch (...) {
    ChoiceLabels = bound.choiceLabels;
    LoadButtons = bound.loadButtons;
    throw;
  }
  ChoiceLabels = bound.choiceLabels;
  LoadButtons = bound.loadButtons;
}

void MainWindow::OnFirstShow() { RunMainLoop(); }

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
  QMetaObject::invokeMethod(this, [this] { Guarded([this] { OnFirstShow(); }); }, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  App().Terminate();
}

}  // namespace vor
