/*
 * Builds the main window from the static control definitions: each control becomes a widget under
 * the stage, is kept by name in controls_, and gets its font, bounds, colours, caption, tag and
 * visibility. The event routes then attach handlers that call engine actions through Guarded. The
 * content's size is kept in clientSize_ and the zoom in the window zoom. LayOutContent turns these
 * into the window's fixed size when windowed, or centres the stage at the best fitting factor in
 * full screen. Construction ends by starting the story in OnCreate, and the first show queues the
 * main loop.
 */
#include "app/main_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "app/display_settings.h"
#include "app/error_report.h"
#include "app/history_view.h"
#include "app/key_input.h"
#include "app/notice_bar.h"
#include "frontend/live_reload.h"
#include "frontend/main_loop.h"
#include "frontend/window_definition.h"
#include "frontend/event_wiring.h"
#include "frontend/window_fit.h"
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
  // Installed families are looked up once, on the first call, and kept; listed families that are
  // not installed are left out, so the sans-serif hint picks the fallback.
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
  // When Utf8ToSjis gives nothing, the caption keeps its UTF-8 bytes unchanged.
  return Utf8ToSjis(utf8).value_or(std::string(utf8));
}

// Returns the control interface and sets widget to the same new object seen as a QWidget, owned by
// parent.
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
  // Reached only for a kind value outside the enum's cases.
  throw RangeError();
}

}  // namespace

MainWindow::MainWindow(StartOptions options) : options_(std::move(options)) {
  const WindowFrameDefinition& form = WindowFrame();
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(DefinitionFont(form.font.pixelHeight, form.font.bold));
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Taskbars and window switchers list a window by its title, so the window has one:
  // the story folder's name, then the player's.
  const QString folder = QDir::current().dirName();
  // An empty folder name, as at a root folder, leaves just the player's name.
  setWindowTitle(folder.isEmpty() ? QStringLiteral("v_or") : folder + QStringLiteral(" — v_or"));
  // The stage must exist before SetClientWidth, because LayOutContent sizes it.
  stage_ = new QWidget(this);
  stage_->setObjectName(QStringLiteral("stage"));
  move(form.left, form.top);
  SetClientWidth(form.clientWidth);
  SetClientHeight(form.clientHeight);
  // Controls must exist before WireHandlers looks them up by name and before the history view
  // reads them to paint.
  BuildFromDefinition();
  WireHandlers();
  // Created after the controls, so as the stage's latest child it stacks above them.
  history_ = new HistoryView(*this, *stage_);
  SetBoxOwner(this);
  new KeyInput(*this);
  TheLiveReload().SetNotice(new NoticeBar(*this));
  // Runs last, once the controls, handlers and notice bar are in place; an error it raises is
  // reported, and construction still completes.
  Guarded([this] { OnCreate(); });
}

MainWindow::~MainWindow() {
  TheLiveReload().Stop();
  TheLiveReload().SetNotice(nullptr);
  SetBoxOwner(nullptr);
}

void MainWindow::BuildFromDefinition() {
  for (const ControlDefinition& def : ControlDefinitions()) {
    // A parent must come before its children in the definitions: FindWidget throws RangeError for
    // a name not yet built. "window" means the stage.
    QWidget* parent = def.parent == "window" ? stage_ : &FindWidget(std::string(def.parent));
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
    // emplace keeps the first entry for a name, so a later control with the same name is built but
    // can never be found.
    controls_.emplace(std::string(def.name), std::make_pair(widget, control));
  }
}

WidgetControl& MainWindow::FindControl(const std::string& name) const {
  const auto found = controls_.find(name);
  // An unknown name throws RangeError rather than returning null.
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
    // Tag() is read when the event fires, so the engine gets the control's tag as it is at that
    // moment.
    std::function<void()> action = [&route, &control] { Guarded([&route, &control] { route.action(control.Tag()); }); };
    switch (route.event) {
      case WindowEvent::Click: control.handlers.click = std::move(action); break;
      case WindowEvent::DoubleClick: control.handlers.doubleClick = std::move(action); break;
      case WindowEvent::MouseMove: control.handlers.mouseMove = std::move(action); break;
      case WindowEvent::ContextPopup: control.handlers.contextPopup = std::move(action); break;
    }
  }
  // Only controls with a MouseMove route track the mouse; others get move events only while a
  // button is held.
  for (const auto& [name, entry] : controls_) entry.first->setMouseTracking(Handles(name, WindowEvent::MouseMove));
}

Control& MainWindow::ControlNamed(std::string_view name) { return FindControl(std::string(name)); }

PictureControl& MainWindow::PictureNamed(std::string_view name) {
  // RangeError is thrown too when the named control is not a picture.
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
  LayOutContent();
}

void MainWindow::SetClientHeight(int height) {
  clientSize_.setHeight(height);
  LayOutContent();
}

void MainWindow::SetZoom(int zoom) {
  if (fullScreen_) {
    // In full screen the request is only remembered, clamped to the zoom range, and it is applied
    // on leaving full screen.
    windowedZoom_ = std::clamp(zoom, kSmallestZoom, kLargestZoom);
    return;
  }
  SetWindowZoom(std::min(zoom, LargestWindowedZoom()));
  ApplyZoomToControls();
  LayOutContent();
}

int MainWindow::LargestWindowedZoom() const {
  const QScreen* shown = screen();
  // With no screen or no client size yet, the only limit is kLargestZoom.
  if (shown == nullptr || clientSize_.isEmpty()) return kLargestZoom;
  const QSize area = shown->availableGeometry().size();
  // The frame is known once the desktop has put one round the window.
  const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
  return std::min(kLargestZoom, window::LargestFittingFactor({clientSize_.width(), clientSize_.height()},
                                                             {frame.width(), frame.height()},
                                                             {area.width(), area.height()}));
}

void MainWindow::ApplyZoomToControls() {
  for (auto& [name, control] : controls_) control.second->ApplyZoom();
}

// Windowed, the window is the content's size; in full screen, the content is centred
// in whatever size the window was given.
void MainWindow::LayOutContent() {
  const QSize content(Zoomed(clientSize_.width()), Zoomed(clientSize_.height()));
  if (!fullScreen_) {
    // The fixed size keeps the reader from resizing the windowed window to anything but the zoomed
    // content.
    setFixedSize(content);
    stage_->setGeometry(QRect(QPoint(0, 0), content));
  } else {
    const window::FullScreenPlacement place =
        window::PlaceFullScreen({clientSize_.width(), clientSize_.height()}, {width(), height()});
    // Controls are re-zoomed only when the fitted factor changes, not on every resize.
    if (place.factor != WindowZoom()) {
      SetDrawnZoom(place.factor);
      ApplyZoomToControls();
    }
    // The placement's left and top centre the stage; the rest of the screen shows the black
    // painted by paintEvent.
    stage_->setGeometry(place.left, place.top, Zoomed(clientSize_.width()), Zoomed(clientSize_.height()));
  }
  // history_ is still null during the layouts made in the constructor.
  if (history_ != nullptr) history_->setGeometry(stage_->rect());
  update();
}

QRect MainWindow::ContentGeometry() const { return stage_->geometry(); }

void MainWindow::SetFullScreen(bool fullScreen) {
  if (fullScreen == fullScreen_) return;
  if (fullScreen) {
    // Zoom and position are saved so that leaving full screen brings them back.
    windowedZoom_ = WindowZoom();
    windowedPosition_ = pos();
    fullScreen_ = true;
    // Lifts the fixed windowed size, so the window can grow to the screen.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Without a window manager to place it, the window covers the screen itself.
    if (const QScreen* shown = screen()) setGeometry(shown->geometry());
    showFullScreen();
  } else {
    // Cleared before SetZoom, so that SetZoom applies the saved zoom instead of only storing it,
    // and its layout sets the fixed size again.
    fullScreen_ = false;
    showNormal();
    SetZoom(windowedZoom_);
    move(windowedPosition_);
  }
  LayOutContent();
  // Every switch is stored, so the next start opens the same way.
  StoreFullScreen(fullScreen);
}

// The desktop may ask for full screen, or end it, by itself (a title-bar menu, a
// window-manager key).
void MainWindow::FollowWindowState() {
  const bool wanted = windowState().testFlag(Qt::WindowFullScreen);
  // Acts only on a real difference, so a state change made by SetFullScreen itself does nothing
  // here; it is ignored while the window is hidden.
  if (wanted != fullScreen_ && isVisible()) SetFullScreen(wanted);
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) FollowWindowState();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The windowed size is fixed, so only full-screen resizes need a new layout.
  if (fullScreen_) LayOutContent();
}

void MainWindow::OnCreate() {
  BoundControls bound;
  try {
    StartWindow(*this, bound, options_);
  } catch (...) {
    // Controls bound before the failure are still handed over before the error goes on, so later
    // events can use them.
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
  // Windowed, the frame's colour; in full screen, black around the centred stage.
  painter.fillRect(rect(), fullScreen_ ? QColor(Qt::black) : ToQColor(WindowFrame().color));
}

// The pages cover the whole client area, so the window itself is never painted: the
// main loop starts from the first show instead, once that notification is over (the
// loop pumps events itself, which no notification handler may do).
void MainWindow::showEvent(QShowEvent*) {
  // Only the first show queues the loop; showing again later, as after minimising, does nothing.
  if (firstShowSeen_) return;
  firstShowSeen_ = true;
  // Queued, so OnFirstShow runs after this notification has returned.
  QMetaObject::invokeMethod(this, [this] { Guarded([this] { OnFirstShow(); }); }, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closing asks the application to terminate; main's loop ends once Terminated is set, and the
  // window is destroyed there.
  App().Terminate();
}

}  // namespace vor
