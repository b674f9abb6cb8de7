#include "app/reading_controls.h"

#include "app/display_settings.h"

#include <QApplication>
#include <QKeyEvent>

#include "app/key_input.h"
#include "app/main_window.h"
#include "app/user_preferences.h"
#include "app/window_zoom.h"
#include "common/clock.h"
#include "engine/engine_state.h"
#include "frontend/reading_modes.h"

namespace vor {
namespace {

constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Automatic reading waits at a menu for the reader's choice and goes on after it, so
// the click or key that chooses must reach the menu and leave the reading on.
bool ChoosingWhileAutoReads() {
  return TheReadingModes().Mode() == ReadingMode::Auto && Engine.ChoiceActive == 1;
}

}  // namespace

void KeepPreferences(const Preferences& preferences) {
  ApplySoundLevels(preferences);
  if (preferences.smoothPictures != SmoothPictures()) {
    SetSmoothPictures(preferences.smoothPictures);
    for (QWidget* shown : QApplication::topLevelWidgets()) shown->update();
  }
  StorePreferences(preferences);
}

ReadingControls::ReadingControls(MainWindow& window)
    : QObject(&window),
      window_(window),
      mark_(new ReadingMark(window)),
      dialog_(new PreferencesDialog(window, PreferenceHooks{
                                                .zoom = [] { return WindowZoom(); },
                                                .setZoom =
                                                    [&window](int zoom) {
                                                      window.SetZoom(zoom);
                                                      StoreZoom(zoom);
                                                    },
                                                .fullScreen = [&window] { return window.FullScreen(); },
                                                .setFullScreen = [&window](bool on) { window.SetFullScreen(on); },
                                                .changed = KeepPreferences,
                                            })) {
  TheReadingModes().onChange = [this](ReadingMode mode) { mark_->Show(mode); };
  QCoreApplication::instance()->installEventFilter(this);
}

ReadingControls::~ReadingControls() {
  TheReadingModes().StopAll();
  TheReadingModes().onChange = nullptr;
}

void ReadingControls::ToggleMute() {
  Preferences p = ThePreferences();
  p.muted = !p.muted;
  ThePreferences() = p;
  KeepPreferences(p);
}

bool ReadingControls::ForWindow(QObject* watched) const {
  const auto* widget = qobject_cast<const QWidget*>(watched);
  return widget != nullptr && widget->window() == &window_;
}

bool ReadingControls::eventFilter(QObject* watched, QEvent* event) {
  ReadingModes& modes = TheReadingModes();
  switch (event->type()) {
    case QEvent::KeyPress:
      if (!ForWindow(watched)) return false;
      {
        const auto* key = static_cast<QKeyEvent*>(event);
        return OnKeyPress(key->key(), key->modifiers(), key->isAutoRepeat());
      }
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (ForWindow(watched) && key->key() == Qt::Key_Control && !key->isAutoRepeat()) modes.EndHold();
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
      if (!ForWindow(watched) || !modes.Active() || ChoosingWhileAutoReads()) return false;
      modes.StopAll();
      return true;
    case QEvent::WindowDeactivate:
      // The release of a Ctrl held while the window lost the keyboard never arrives.
      if (watched == &window_) modes.EndHold();
      return false;
    default:
      return false;
  }
}

bool ReadingControls::OnKeyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  ReadingModes& modes = TheReadingModes();
  modifiers &= ~Qt::KeypadModifier;
  if (key == Qt::Key_Control) {
    // Held down, the key repeats; a skip that met its end stays ended until Ctrl is
    // pressed again.
    if (!autoRepeat) modes.StartHold(timeGetTime());
    return false;
  }
  if (modifiers & kCommandModifiers) {
    modes.CancelHold();
    return false;  // a shortcut, such as the zoom's
  }
  if (autoRepeat && (key == Qt::Key_Tab || key == Qt::Key_A || key == Qt::Key_M || key == Qt::Key_F2)) return true;
  switch (key) {
    case Qt::Key_Tab:
      modes.ToggleSkip(timeGetTime());
      return true;
    case Qt::Key_A:
      modes.ToggleAuto(timeGetTime());
      return true;
    case Qt::Key_M:
      modes.StopAll();
      ToggleMute();
      if (dialog_->isVisible()) dialog_->Open();
      return true;
    case Qt::Key_F2:
      modes.StopAll();
      dialog_->Open();
      return true;
    default:
      break;
  }
  if (modes.Mode() == ReadingMode::Off || ChoosingWhileAutoReads()) return false;
  modes.StopAll();
  // The key only stops the reading; a key of the story's own would otherwise also
  // step it or open the data menu.
  return ToInputKey(key, modifiers).has_value();
}

}  // namespace vor
