// Skipping and automatic reading: the story goes on without clicks, through the
// engine's own steps, so that every page it passes is the page a click would have
// shown and a slot saved on the way is the slot a clicking reader would save.
//
// Skipping runs while a hold is on (Ctrl held alone) or after a toggle (Tab), one
// click's worth per tick of its timer slot (about 20 a second), over lines already
// read; it stops at an unread line (shown, then the skip ends), a choice menu, "#Stop",
// the end of the story, the data menu, a message box, and at any click or other key.
// Automatic reading waits after each shown line for a delay that grows with its length
// and for the effect the story started to finish, then steps as a click would; it
// pauses at a choice menu and goes on after it, and ends at "#Stop", the data menu, a
// box, a click or another key. Toolkit-free: the front end forwards the keys and ticks.
#pragma once

#include "frontend/main_loop.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace vor {

enum class ReadingMode { Off, Skip, Auto };

class ReadingModes {
 public:
  // The main loop's free slot; armed only while a mode is on or a hold is pending.
  static constexpr int kTimerSlot = kReadingModesSlot;
  // A slot fires once more than its interval has passed: every 50 ms.
  static constexpr int kTickIntervalMs = 49;
  // Ctrl must be held this long alone before skipping starts, so that Ctrl pressed on
  // the way to a shortcut (Ctrl+Plus) passes nothing.
  static constexpr int kHoldDelayMs = 150;
  // Steps one tick may take at most, for a story of commands that jump in a circle.
  static constexpr int kMaxStepsPerTick = 64;

  ReadingMode Mode() const;
  bool Active() const { return Mode() != ReadingMode::Off || holdPending_; }

  void ToggleSkip(std::uint32_t now);
  void ToggleAuto(std::uint32_t now);
  // Ctrl pressed by itself, and released.
  void StartHold(std::uint32_t now);
  void EndHold();
  // Another key went down with Ctrl: it is a shortcut, not a skip.
  void CancelHold();
  // A click, a key, a box or anything else the reader must see: every mode ends.
  void StopAll();

  // The action of the timer slot.
  void Tick(std::uint32_t now);

  // Told every change of Mode(), to show the mark.
  std::function<void(ReadingMode)> onChange;
  // Arms (interval) or disarms (0) the timer slot; the program's main loop by default.
  std::function<void(int slot, int interval)> setTimer;
  // Whether a sound effect is still audible; the sound device by default.
  std::function<bool()> effectSounding;

 private:
  void SkipTick();
  void AutoTick(std::uint32_t now);
  void StopSkip();
  void Changed(ReadingMode before);
  void UpdateTimer();
  bool OnPlayPage() const;

  bool skipToggled_ = false;
  bool holdPending_ = false;
  bool holdSkipping_ = false;
  std::uint32_t holdStart_ = 0;
  bool autoOn_ = false;
  std::optional<std::uint32_t> waitingSince_;
  int waitMs_ = 0;
};

// The program's modes, wired to the program's main loop and sound device.
ReadingModes& TheReadingModes();

// Characters in the Shift-JIS line, a double-byte character counting once.
int CharacterCount(std::string_view line);

}  // namespace vor
