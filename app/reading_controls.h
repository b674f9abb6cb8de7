// The reader's comfort keys on the main window and what they open: Ctrl held or Tab
// skips, A reads on by itself, M mutes, F2 opens the preferences. While skipping or
// automatic reading is on, a click or any other key ends it and does nothing else;
// only the choice at a menu that automatic reading waits at goes through, and the
// reading goes on after it.
#pragma once

#include <QObject>
#include <memory>

#include "app/preferences_dialog.h"
#include "app/reading_mark.h"

namespace vor {

class MainWindow;

class ReadingControls : public QObject {
 public:
  // Watches the window's keys and clicks ahead of the window's own key handling; the
  // mark and the dialog become the window's children.
  explicit ReadingControls(MainWindow& window);
  ~ReadingControls() override;

  PreferencesDialog& Dialog() { return *dialog_; }
  ReadingMark& Mark() { return *mark_; }

  // M: mutes, or brings the sound back at the levels it had.
  static void ToggleMute();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ForWindow(QObject* watched) const;
  bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

  MainWindow& window_;
  ReadingMark* mark_;
  PreferencesDialog* dialog_;
};

// Puts the preferences in force: the sound levels now, and in the configuration.
void KeepPreferences(const Preferences& preferences);

}  // namespace vor
