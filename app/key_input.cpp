/*
 * Catches every key and wheel event in the application through a filter on the application object,
 * keeps those meant for widgets in the main window, and consumes them. Each key press is tried in
 * turn as a window command, a zoom step, the Shift+R reload toggle and then a table key for
 * PerformKey; the first match takes it. Wheel turns are summed into whole notches, and each notch
 * becomes a wheel key. Engine actions run through Guarded, so an error is reported without leaving
 * the filter.
 */
#include "app/key_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <array>
#include <utility>

#include <algorithm>

#include "app/error_report.h"
#include "app/key_help_dialog.h"
#include "app/main_window.h"
#include "frontend/live_reload.h"

namespace vor {
namespace {

// Both Enter and Select give InputKey::Enter; the lookup is a linear search that takes the first
// match.
constexpr std::array<std::pair<int, InputKey>, 19> kKeys{{
    {Qt::Key_Space, InputKey::Space},
    {Qt::Key_Enter, InputKey::Enter},
    {Qt::Key_Return, InputKey::Return},
    {Qt::Key_PageDown, InputKey::PageDown},
    {Qt::Key_Up, InputKey::Up},
    {Qt::Key_Down, InputKey::Down},
    {Qt::Key_Left, InputKey::Left},
    {Qt::Key_Right, InputKey::Right},
    {Qt::Key_PageUp, InputKey::PageUp},
    {Qt::Key_Escape, InputKey::Escape},
    {Qt::Key_1, InputKey::Digit1},
    {Qt::Key_2, InputKey::Digit2},
    {Qt::Key_3, InputKey::Digit3},
    {Qt::Key_4, InputKey::Digit4},
    {Qt::Key_5, InputKey::Digit5},
    {Qt::Key_6, InputKey::Digit6},
    {Qt::Key_7, InputKey::Digit7},
    {Qt::Key_8, InputKey::Digit8},
    {Qt::Key_Select, InputKey::Enter},
}};

// One notch of an ordinary wheel; touchpads send it in smaller pieces.
constexpr int kNotch = 120;

constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

std::optional<InputKey> ToInputKey(int key, Qt::KeyboardModifiers modifiers) {
  // Holding any of Ctrl, Alt or Meta rejects the key; Shift is not checked here.
  if (modifiers & kCommandModifiers) return std::nullopt;
  for (const auto& [qtKey, inputKey] : kKeys)
    if (qtKey == key) return inputKey;
  return std::nullopt;
}

std::optional<ZoomStep> ToZoomStep(int key, Qt::KeyboardModifiers modifiers) {
  // Ctrl must be the only one of Ctrl, Alt and Meta held; Shift is not looked at, so a Plus that
  // needs Shift still zooms in.
  if ((modifiers & kCommandModifiers) != Qt::ControlModifier) return std::nullopt;
  switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // the plus key's own face on many layouts
      return ZoomStep::In;
    case Qt::Key_Minus: return ZoomStep::Out;
    case Qt::Key_0: return ZoomStep::Reset;
    default: return std::nullopt;
  }
}

std::optional<WindowCommand> ToWindowCommand(int key, Qt::KeyboardModifiers modifiers) {
  // Shift is kept in the comparison, so Shift+F11 is not a command; the keypad flag is removed by
  // the caller.
  const Qt::KeyboardModifiers held = modifiers & (kCommandModifiers | Qt::ShiftModifier);
  if (held == Qt::NoModifier && key == Qt::Key_F11) return WindowCommand::ToggleFullScreen;
  if (held == Qt::AltModifier && (key == Qt::Key_Return || key == Qt::Key_Enter))
    return WindowCommand::ToggleFullScreen;
  if (held == Qt::NoModifier && (key == Qt::Key_F1 || key == Qt::Key_Help)) return WindowCommand::ShowKeyHelp;
  return std::nullopt;
}

KeyInput::KeyInput(MainWindow& window) : QObject(&window), window_(window) {
  // On the application the filter sees events for every widget before the widgets do; ForWindow
  // picks out this window's own.
  QCoreApplication::instance()->installEventFilter(this);
}

bool KeyInput::ForWindow(QObject* watched) const {
  const auto* widget = qobject_cast<const QWidget*>(watched);
  // Widgets in another top-level window, such as the key help box, are let through to handle their
  // own keys.
  return widget != nullptr && widget->window() == &window_;
}

bool KeyInput::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
      break;
    case QEvent::Wheel:
      if (!ForWindow(watched)) return false;
      OnWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
      return true;
    default:
      return false;
  }
  // Releases and shortcut overrides are consumed too, so no widget sees any part of a key and no
  // toolkit shortcut takes it.
  if (!ForWindow(watched)) return false;
  // A key event reaches the filter once for every widget it passes on its way up to the
  // window; the first one is acted on and goes no further.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    OnKey(key->key(), key->modifiers(), key->isAutoRepeat());
  }
  return true;
}

void KeyInput::OnKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  if (const auto command = ToWindowCommand(key, modifiers & ~Qt::KeypadModifier)) {
    // Repeats are dropped, so holding F11 does not flip full screen back and forth.
    if (autoRepeat) return;
    switch (*command) {
      case WindowCommand::ToggleFullScreen: window_.SetFullScreen(!window_.FullScreen()); break;
      case WindowCommand::ShowKeyHelp: ShowKeyHelp(window_); break;
    }
    return;
  }
  if (const auto step = ToZoomStep(key, modifiers)) {
    // Full screen has its own factor; a window never grows past the screen.
    if (window_.FullScreen()) return;
    // The step is capped by the largest zoom that fits the screen; if that leaves the zoom
    // unchanged, nothing is set or stored.
    const int zoom = std::min(ZoomAfter(WindowZoom(), *step), window_.LargestWindowedZoom());
    if (zoom == WindowZoom()) return;
    window_.SetZoom(zoom);
    StoreZoom(zoom);
    return;
  }
  // Only Shift may be held; Ctrl+Shift+R does not toggle.
  if (key == Qt::Key_R && (modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
    if (!autoRepeat) Guarded([] { TheLiveReload().Toggle(); });
    return;
  }
  const auto input = ToInputKey(key, modifiers & ~Qt::KeypadModifier);
  if (!input) return;
  // Held down, the data menu would flicker open and shut.
  if (autoRepeat && *input == InputKey::Escape) return;
  Guarded([&] { PerformKey(*input); });
}

void KeyInput::OnWheel(int angleDelta) {
  // A turn the other way starts afresh.
  if ((angleDelta > 0) != (wheelDelta_ > 0)) wheelDelta_ = 0;
  wheelDelta_ += angleDelta;
  // For example, a touchpad sending +40 three times reaches 120 on the third and gives one
  // WheelUp; 300 at once gives two and keeps 60.
  while (wheelDelta_ <= -kNotch) {
    wheelDelta_ += kNotch;
    Guarded([] { PerformKey(InputKey::WheelDown); });
  }
  while (wheelDelta_ >= kNotch) {
    wheelDelta_ -= kNotch;
    Guarded([] { PerformKey(InputKey::WheelUp); });
  }
}

}  // namespace vor
