// The interpreter: one script line per step, the commands, the label search and the
// four-line message page.
#include "engine/application.h"
#include "engine/errors.h"
#include "engine/unit_zq.h"
#include "media/my_cg.h"
#include "media/my_midi.h"
#include "media/my_wave.h"

namespace vor {
namespace {

const std::string& LineAt(std::int32_t index) { return At(Engine.ScriptLines, index); }

std::string InDataFolder(const std::string& name) { return "dat\\" + name; }

}  // namespace

void AdvanceScript() {
  if (Engine.StepPending || Engine.Stopped || Engine.ChoiceActive == 1) return;
  if (Engine.CurrentLine >= Engine.LineCount) {
    App().Terminate();
    return;
  }
  if (IsSkippableLine(LineAt(Engine.CurrentLine))) {
    ClearMessage();
    while (IsSkippableLine(LineAt(Engine.CurrentLine))) ++Engine.CurrentLine;
  }
  try {
    ExecuteLine();
  } catch (const Error&) {
    // A command whose media failed still counts as done once its error is reported:
    // otherwise every tick would run it, and fail, again.
    if (Engine.StepPending) ++Engine.CurrentLine;
    throw;
  }
  ++Engine.CurrentLine;
}

void AutoStepTick() {
  if (!Engine.StepPending) return;
  Engine.StepPending = false;
  AdvanceScript();
}

void ExecuteLine() {
  if (ExecuteCommand(LineAt(Engine.CurrentLine), Engine.StepPending)) return;
  if (ShowChoices()) return;
  AppendMessageLine(LineAt(Engine.CurrentLine));
}

bool ExecuteCommand(const std::string& line, bool& stepPending) {
  stepPending = true;
  TokenArray tokens;
  if (FirstTokenIs(line, "#End", tokens)) {
    App().Terminate();
    stepPending = false;
  } else if (FirstTokenIs(line, "#Stop", tokens)) {
    Engine.Stopped = 1;
    stepPending = false;
  } else if (FirstTokenIs(line, "#Cg", tokens)) {
    ShowCg(tokens[1]);
    Engine.CurrentCg = tokens[1];
  } else if (FirstTokenIs(line, "#Midi", tokens)) {
    PlayMusicFile(tokens[1]);
    Engine.CurrentMidi = tokens[1];
  } else if (FirstTokenIs(line, "#Wave", tokens)) {
    if (tokens[1].empty())
      WaveStop();
    else
      WavePlay(InDataFolder(tokens[1]), false);
  } else if (FirstTokenIs(line, "#Goto", tokens)) {
    if (IsLabelLine(tokens[1], 1)) JumpToLabel(tokens[1]);
  } else {
    stepPending = false;
    return false;
  }
  return true;
}

void JumpToLabel(const std::string& label) {
  // The nearest label below wins; the search then wraps round to the top. The line
  // the search starts from is never looked at.
  for (std::int32_t i = Engine.CurrentLine + 1; i <= Engine.LineCount - 1; ++i) {
    if (LineAt(i) == label) {
      Engine.CurrentLine = i;
      return;
    }
  }
  for (std::int32_t i = 0; i <= Engine.CurrentLine - 1; ++i) {
    if (LineAt(i) == label) {
      Engine.CurrentLine = i;
      return;
    }
  }
}

void AppendMessageLine(const std::string& line) {
  if (Engine.MessageLineCount < Engine.MaxMessageLines) {
    Engine.MessageText += line + "\r\n";
    ++Engine.MessageLineCount;
  } else {
    Engine.MessageText = line + "\r\n";
    Engine.MessageLineCount = 1;
  }
  Engine.MessageLabel->SetCaption(Engine.MessageText);
}

void ClearMessage() {
  Engine.MessageText.clear();
  Engine.MessageLineCount = 0;
  Engine.MessageLabel->SetCaption("");
}

void PlayMusicFile(const std::string& name) {
  if (name.empty())
    MidiClose();
  else
    MidiPlay(InDataFolder(name), true);
}

}  // namespace vor
