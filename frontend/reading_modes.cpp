/*
 * Drives skipping and automatic reading from the timer slot's Tick. Each change of state goes
 * through Changed, which arms or disarms the slot and tells onChange when Mode moves. Tick turns a
 * hold that has lasted kHoldDelayMs into skipping and ends every mode once the live page is gone.
 * It then either skips, reading the next line ahead through LookAhead, or waits out a delay and
 * any sounding effect before taking a click's step.
 */
#include "frontend/reading_modes.h"

#include "frontend/page_history.h"

#include <string_view>

#include "common/errors.h"
#include "common/shift_jis_text.h"
#include "engine/engine_state.h"
#include "engine/line_rules.h"
#include "engine/read_marks.h"
#include "engine/story_engine.h"
#include "frontend/main_loop.h"
#include "frontend/preferences.h"
#include "media/sound_device.h"

namespace vor {
namespace {

// What the next step will meet, seen before it is taken.
enum class NextLine { End, Halt, Command, Choice, ReadText, UnreadText };

// The command word is checked first: End and Stop halt, any other command runs; without read marks
// every text line counts as unread.
NextLine LookAhead() {
  const std::int32_t line = NextStepLine();
  if (line >= Engine.LineCount) return NextLine::End;
  const std::string& text = At(Engine.ScriptLines, line);
  TokenArray tokens;
  switch (CommandOf(text, tokens)) {
    case CommandWord::End:
    case CommandWord::Stop: return NextLine::Halt;
    case CommandWord::None: break;
    default: return NextLine::Command;
  }
  if (SplitChoiceLine(text, tokens)) return NextLine::Choice;
  const ReadMarks* marks = ActiveReadMarks();
  return marks != nullptr && marks->IsRead(line, text) ? NextLine::ReadText : NextLine::UnreadText;
}

// The step a reader would cause now: the pending automatic one, else a click.
void Step() {
  if (Engine.StepPending) {
    AutoStepTick();
  } else {
    AdvanceScript();
  }
}

// The last line of the page, the one the reader has just been shown.
std::string_view LastShownLine() {
  // "a\r\nbc\r\n" gives "bc": the page's final line end is dropped before the last one is looked
  // for.
  std::string_view page = Engine.MessageText;
  if (page.ends_with("\r\n")) page.remove_suffix(2);
  const std::size_t start = page.rfind("\r\n");
  return start == std::string_view::npos ? page : page.substr(start + 2);
}

struct EffectsHeld {
  EffectsHeld() { HoldSoundEffects(true); }
  ~EffectsHeld() { HoldSoundEffects(false); }
};

}  // namespace

// A lead byte takes the byte after it along: a double-byte character followed by one ASCII byte
// counts 2, and a lead byte at the very end counts 1 by itself.
int CharacterCount(std::string_view line) {
  int count = 0;
  for (std::size_t i = 0; i < line.size(); ++i, ++count)
    if (IsLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size()) ++i;
  return count;
}

ReadingMode ReadingModes::Mode() const {
  if (skipToggled_ || holdSkipping_) return ReadingMode::Skip;
  if (autoOn_) return ReadingMode::Auto;
  return ReadingMode::Off;
}

void ReadingModes::ToggleSkip(std::uint32_t) {
  const ReadingMode before = Mode();
  // Read before StopAll clears it, so a toggle while reading automatically turns skip on and auto
  // off.
  const bool on = !skipToggled_;
  StopAll();
  skipToggled_ = on;
  Changed(before);
}

void ReadingModes::ToggleAuto(std::uint32_t) {
  const ReadingMode before = Mode();
  const bool on = !autoOn_;
  StopAll();
  autoOn_ = on;
  waitingSince_.reset();
  Changed(before);
}

void ReadingModes::StartHold(std::uint32_t now) {
  // A second press while pending or skipping does nothing, so repeated calls leave the hold's
  // start time alone.
  if (holdPending_ || holdSkipping_) return;
  const ReadingMode before = Mode();
  autoOn_ = false;
  holdPending_ = true;
  holdStart_ = now;
  Changed(before);
}

void ReadingModes::EndHold() {
  const ReadingMode before = Mode();
  holdPending_ = false;
  holdSkipping_ = false;
  Changed(before);
}

void ReadingModes::CancelHold() { EndHold(); }

void ReadingModes::StopAll() {
  const ReadingMode before = Mode();
  skipToggled_ = false;
  holdPending_ = false;
  holdSkipping_ = false;
  autoOn_ = false;
  waitingSince_.reset();
  Changed(before);
}

void ReadingModes::StopSkip() {
  const ReadingMode before = Mode();
  skipToggled_ = false;
  holdSkipping_ = false;
  // A hold that met its end stays spent until Ctrl is pressed again.
  holdPending_ = false;
  Changed(before);
}

void ReadingModes::Changed(ReadingMode before) {
  // The slot is updated even when Mode stays Off, since a pending hold alone arms it.
  UpdateTimer();
  if (Mode() != before && onChange) onChange(Mode());
}

void ReadingModes::UpdateTimer() {
  const int interval = Active() ? kTickIntervalMs : 0;
  if (setTimer) {
    setTimer(kTimerSlot, interval);
  } else {
    SetTimerInterval(kTimerSlot, interval);
  }
}

// The live page, not the data menu over it nor the history in its place.
bool ReadingModes::OnPlayPage() const {
  return Engine.PlayPage != nullptr && Engine.PlayPage->Visible() && !History().Showing();
}

void ReadingModes::Tick(std::uint32_t now) {
  // The difference is read as signed, so a clock that wraps still counts: a hold from 1000 turns
  // into skipping at the first tick at 1150 or later.
  if (holdPending_ && static_cast<std::int32_t>(now - holdStart_) >= kHoldDelayMs) {
    const ReadingMode before = Mode();
    holdPending_ = false;
    holdSkipping_ = true;
    Changed(before);
  }
  if (Mode() == ReadingMode::Off) return;
  if (!OnPlayPage()) {
    StopAll();
    return;
  }
  if (Mode() == ReadingMode::Skip) {
    SkipTick();
  } else {
    AutoTick(now);
  }
}

void ReadingModes::SkipTick() {
  const EffectsHeld held;
  try {
    for (int steps = 0; steps < kMaxStepsPerTick; ++steps) {
      if (Engine.Stopped || Engine.ChoiceActive == 1) return StopSkip();
      // Commands are stepped and the loop goes on, at most kMaxStepsPerTick times; a text line
      // ends the tick once shown, and a choice line is stepped so its menu shows before skipping
      // stops.
      switch (LookAhead()) {
        case NextLine::End:
        case NextLine::Halt:
          // The program's end and "#Stop" are the reader's to reach.
          return StopSkip();
        case NextLine::Command:
          Step();
          break;
        case NextLine::Choice:
          Step();
          return StopSkip();
        case NextLine::ReadText:
          Step();
          return;
        case NextLine::UnreadText:
          Step();
          if (!ThePreferences().skipUnread) StopSkip();
          return;
      }
    }
  } catch (...) {
    // Skipping stops before the error goes on to the main loop, so the next tick does not meet it
    // again.
    StopSkip();
    throw;
  }
}

void ReadingModes::AutoTick(std::uint32_t now) {
  if (Engine.Stopped) return StopAll();
  // A menu waits for the reader's choice; commands run at the story's own pace.
  if (Engine.ChoiceActive == 1 || Engine.StepPending) {
    waitingSince_.reset();
    return;
  }
  // The first tick after a line sets the wait: 10 characters at speed 5 give (1000 + 10 × 80) ×
  // 100 / 100 = 1800 ms.
  if (!waitingSince_) {
    waitingSince_ = now;
    waitMs_ = AutoReadDelayMs(CharacterCount(LastShownLine()), ThePreferences().autoReadSpeed);
    return;
  }
  if (static_cast<std::int32_t>(now - *waitingSince_) < waitMs_) return;
  if (effectSounding ? effectSounding() : Sound().Sounding()) return;
  waitingSince_.reset();
  AdvanceScript();
}

ReadingModes& TheReadingModes() {
  static ReadingModes modes;
  return modes;
}

}  // namespace vor
