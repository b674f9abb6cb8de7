// The keyboard and the wheel of the main window. Zoom keys (Ctrl with Plus, Minus or
// 0) resize the window and are remembered, F11 and Alt+Enter switch full screen, F1
// shows the keys; every other key the window knows goes through the engine's key
// table, which turns it into a mouse gesture. No key reaches
// the widgets themselves, so that no key can press a save or load button.
#pragma once

#include <QObject>
#include <optional>

#include "app/window_zoom.h"
#include "frontend/key_bindings.h"

namespace vor {

class MainWindow;

// The table key for a toolkit key with its modifiers; none for keys without a binding
// and for keys held with Ctrl, Alt or Meta.
std::optional<InputKey> ToInputKey(int key, Qt::KeyboardModifiers modifiers);
// The zoom step for a toolkit key with its modifiers; none unless Ctrl is held.
std::optional<ZoomStep> ToZoomStep(int key, Qt::KeyboardModifiers modifiers);

// What the window itself does for a key, whatever the story shows.
enum class WindowCommand { ToggleFullScreen, ShowKeyHelp };
std::optional<WindowCommand> ToWindowCommand(int key, Qt::KeyboardModifiers modifiers);

// Watches every key and wheel event for the window's widgets. A child of the window.
class KeyInput : public QObject {
 public:
  explicit KeyInput(MainWindow& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ForWindow(QObject* watched) const;
  void OnKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
  void OnWheel(int angleDelta);

  MainWindow& window_;
  int wheelDelta_ = 0;  // eighths of a degree not yet taken as a notch
};

}  // namespace vor
