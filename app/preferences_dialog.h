// The preferences window: sound levels and mute, the pace of automatic reading,
// skipping of unread lines, full screen, zoom and smooth or crisp pictures. Every
// change applies at once and is kept; Escape or the close button closes it. It belongs
// to the player's window and opens centred over it, without stopping the story.
#pragma once

#include <QDialog>
#include <functional>

#include "frontend/preferences.h"

class QCheckBox;
class QComboBox;
class QSlider;

namespace vor {

// What the dialog changes outside the preferences themselves. A hook left empty
// leaves its control disabled.
struct PreferenceHooks {
  std::function<int()> zoom;
  std::function<void(int)> setZoom;
  std::function<bool()> fullScreen;
  std::function<void(bool)> setFullScreen;
  // Called after each change, the new preferences already in ThePreferences().
  std::function<void(const Preferences&)> changed;
};

class PreferencesDialog : public QDialog {
 public:
  PreferencesDialog(QWidget& window, PreferenceHooks hooks);

  // Brings the controls in line with ThePreferences() and the hooks, then shows the
  // dialog over its window.
  void Open();

  QSlider* musicVolume = nullptr;
  QSlider* effectsVolume = nullptr;
  QCheckBox* muted = nullptr;
  QSlider* autoReadSpeed = nullptr;
  QCheckBox* skipUnread = nullptr;
  QCheckBox* fullScreen = nullptr;
  QComboBox* zoom = nullptr;
  QCheckBox* smoothPictures = nullptr;

 private:
  void Refresh();
  void Edit(const std::function<void(Preferences&)>& change);

  PreferenceHooks hooks_;
  bool refreshing_ = false;
};

}  // namespace vor
