// The interpreter: one script line per step, the commands, the label search and the
// four-line message page.
#include "engine/application.h"
#include "common/errors.h"
#include "engine/line_rules.h"
#include "engine/page_observer.h"
#include "engine/story_engine.h"
#include "engine/picture_view.h"
#include "engine/read_marks.h"
#include "media/music.h"
#include "media/sound_effects.h"

namespace vor {
namespace {

const std::string& LineAt(std::int32_t index) { return At(Engine.ScriptLines, index); }

std::string InDataFolder(const std::string& name) { return "dat\\" + name; }

// Set by HoldSoundEffects. While it is true, a #Wave line with a name plays nothing, though an
// empty name still stops the sound.
bool g_effectsHeld = false;

}  // namespace

void AdvanceScript() {
  // Nothing runs while an automatic step is queued, the story is stopped or a choice menu is
  // waiting.
  if (Engine.StepPending || Engine.Stopped || Engine.ChoiceActive == 1) return;
  if (Engine.CurrentLine >= Engine.LineCount) {
    App().Terminate();
    return;
  }
  // A run of skippable lines ends the page once and is passed over before the next line runs.
  if (IsSkippableLine(LineAt(Engine.CurrentLine))) {
    ClearMessage();
    while (IsSkippableLine(LineAt(Engine.CurrentLine))) ++Engine.CurrentLine;
  }
  try {
    ExecuteLine();
  } catch (...) {
    // A command whose media failed, in whatever way (its own error or, say, memory
    // running out), still counts as done once its error is reported: otherwise every
    // tick would run it, and fail, again.
    if (Engine.StepPending) ++Engine.CurrentLine;
    throw;
  }
  ++Engine.CurrentLine;
}

// The flag is cleared first because AdvanceScript refuses to run while it is set.
void AutoStepTick() {
  if (!Engine.StepPending) return;
  Engine.StepPending = false;
  AdvanceScript();
}

void ExecuteLine() {
  // ExecuteCommand writes Engine.StepPending directly: commands that go on by themselves leave it
  // set, while End, Stop and plain lines clear it.
  if (ExecuteCommand(LineAt(Engine.CurrentLine), Engine.StepPending)) return;
  if (ShowChoices()) return;
  AppendMessageLine(LineAt(Engine.CurrentLine));
  if (ReadMarks* marks = ActiveReadMarks()) marks->Mark(Engine.CurrentLine, LineAt(Engine.CurrentLine));
}

bool ExecuteCommand(const std::string& line, bool& stepPending) {
  // Set before the command runs, so a command that throws leaves the step pending and
  // AdvanceScript counts its line as done.
  stepPending = true;
  TokenArray tokens;
  switch (CommandOf(line, tokens)) {
    case CommandWord::End:
      App().Terminate();
      stepPending = false;
      break;
    case CommandWord::Stop:
      Engine.Stopped = 1;
      stepPending = false;
      break;
    case CommandWord::Cg:
      // The name is remembered only after ShowCg returns, so a picture that fails to show leaves
      // the earlier name remembered.
      ShowCg(tokens[1]);
      Engine.CurrentCg = tokens[1];
      break;
    case CommandWord::Midi:
      PlayMusicFile(tokens[1]);
      Engine.CurrentMidi = tokens[1];
      break;
    case CommandWord::Wave:
      if (tokens[1].empty())
        WaveStop();
      else if (!g_effectsHeld)
        WavePlay(InDataFolder(tokens[1]), false);
      break;
    case CommandWord::Goto:
      // The jump lands on the label line itself; AdvanceScript's increment then moves past it.
      if (HasAtSignAt(tokens[1], 1)) JumpToLabel(tokens[1]);
      break;
    case CommandWord::None:
      stepPending = false;
      return false;
  }
  return true;
}

void JumpToLabel(const std::string& label) {
  // The nearest label below wins; the search then wraps round to the top.
  if (const auto target = FindJumpTarget(Engine.ScriptLines, Engine.LineCount, Engine.CurrentLine, label))
    Engine.CurrentLine = *target;
}

// With MaxMessageLines at 4, the fifth line hands the full page to the observer and opens a new
// page holding only itself, started at the current line.
void AppendMessageLine(const std::string& line) {
  if (Engine.MessageLineCount < Engine.MaxMessageLines) {
    Engine.MessageText += line + "\r\n";
    ++Engine.MessageLineCount;
  } else {
    NotifyPageEnded(Engine.MessageText);
    Engine.MessageText = line + "\r\n";
    Engine.MessageLineCount = 1;
    Engine.PageStartLine = Engine.CurrentLine;
  }
  Engine.MessageLabel->SetCaption(Engine.MessageText);
}

void ClearMessage() {
  NotifyPageEnded(Engine.MessageText);
  Engine.PageStartLine = Engine.CurrentLine;
  Engine.MessageText.clear();
  Engine.MessageLineCount = 0;
  Engine.MessageLabel->SetCaption("");
}

void HoldSoundEffects(bool held) { g_effectsHeld = held; }

// Reports the line the next step would run, skipping lines as AdvanceScript does, without changing
// any state.
std::int32_t NextStepLine() {
  std::int32_t line = Engine.CurrentLine;
  while (line >= 0 && line < Engine.LineCount && IsSkippableLine(LineAt(line))) ++line;
  return line;
}

void PlayMusicFile(const std::string& name) {
  if (name.empty())
    MidiClose();
  else
    MidiPlay(InDataFolder(name), true);
}

}  // namespace vor
