#include "engine/script_reload.h"

#include <algorithm>
#include <exception>

#include "common/errors.h"
#include "engine/line_matching.h"
#include "engine/line_rules.h"
#include "engine/story_engine.h"

namespace vor {
namespace {

const std::string& LineAt(std::int32_t index) { return At(Engine.ScriptLines, index); }

// After a slot load nothing recorded where the page began: the last page break above
// the reader is where a page read straight through began.
std::int32_t PageStart(std::span<const std::string> old, std::int32_t current) {
  const auto count = static_cast<std::int32_t>(old.size());
  if (Engine.PageStartLine >= 0 && Engine.PageStartLine < count) return Engine.PageStartLine;
  std::int32_t at = std::min(current, count) - 1;
  while (at > 0 && !IsSkippableLine(old[static_cast<std::size_t>(at)])) --at;
  return std::max(at, 0);
}

// Whether any line of the page, other than page breaks, is still in the new script.
bool PageKept(std::span<const std::string> old, const LineMatching& matching, std::int32_t start,
              std::int32_t current) {
  const auto count = static_cast<std::int32_t>(old.size());
  const auto kept = [&](std::int32_t i) {
    return i >= 0 && i < count && !IsSkippableLine(old[static_cast<std::size_t>(i)]) && matching.Map(i).kept;
  };
  // A page that jumped backwards has its lines on both sides of the jump; the two ends
  // stand for it.
  if (start >= current) return kept(start) || kept(current - 1);
  for (std::int32_t i = start; i < current; ++i)
    if (kept(i)) return true;
  return false;
}

enum class RunEnd { Reached, Waiting, Lost };

// Runs the story from `start` as clicks and ticks would, until the next line to run is
// `target` (or, without one, until the story waits for the reader). Stops early where a
// reader would be held: a menu, "#Stop", "#End" ahead (not run), the end of the table.
RunEnd RunQuietly(std::int32_t start, std::optional<std::int32_t> target, std::optional<std::string>& error) {
  ResetEngine();
  Engine.CurrentLine = start;
  ClearMessage();
  // Enough for every line once and a few jumps; a loop of jumps that never reaches the
  // target ends here.
  const std::int32_t limit = Engine.LineCount + 16;
  for (std::int32_t step = 0; step < limit; ++step) {
    if (target && Engine.CurrentLine == *target) return RunEnd::Reached;
    if (Engine.CurrentLine < 0 || Engine.CurrentLine >= Engine.LineCount) return RunEnd::Waiting;
    if (Engine.Stopped || Engine.ChoiceActive == 1) return RunEnd::Waiting;
    std::int32_t next = Engine.CurrentLine;
    while (next < Engine.LineCount - 1 && IsSkippableLine(LineAt(next))) ++next;
    TokenArray tokens;
    const CommandWord command = CommandOf(LineAt(next), tokens);
    if (command == CommandWord::End) return RunEnd::Waiting;
    // A sound effect is heard once, when the story reaches it, and the music that plays
    // is not started over; either line is passed as the step would pass it.
    if (command == CommandWord::Wave || (command == CommandWord::Midi && tokens[1] == Engine.CurrentMidi)) {
      if (next != Engine.CurrentLine) ClearMessage();
      Engine.CurrentLine = next + 1;
      Engine.StepPending = true;
      continue;
    }
    Engine.StepPending = false;
    try {
      AdvanceScript();
    } catch (const std::exception& e) {
      if (!error) error = e.what();
    }
    if (!target && !Engine.StepPending) return RunEnd::Waiting;
  }
  return RunEnd::Lost;
}

// As a "#Goto" to the nearest label above `place` would; the top of the script when
// there is none.
void GoToLabelAbove(std::int32_t place, std::optional<std::string>& error) {
  std::int32_t label = std::min(place, Engine.LineCount - 1) - 1;
  while (label >= 0 && !HasAtSignAt(LineAt(label), 1)) --label;
  RunQuietly(std::max(label, 0), std::nullopt, error);
}

}  // namespace

ReloadResult ReloadScriptKeepingPlace(std::vector<std::string> table) {
  ReloadResult result;
  if (table.empty() || table.size() > static_cast<std::size_t>(kScriptCapacity)) throw RangeError();
  const std::vector<std::string> old(Engine.ScriptLines.begin(), Engine.ScriptLines.begin() + Engine.LineCount);
  if (old == table) return result;
  const std::int32_t current = std::clamp(Engine.CurrentLine, 0, Engine.LineCount);
  const std::int32_t start = PageStart(old, current);
  const LineMatching matching(old, table);
  const bool kept = PageKept(old, matching, start, current);
  const MappedPosition newStart = matching.Map(start);
  // The reader stands just after the last line they saw: lines written there since
  // come next, even where the line that was next is still there.
  MappedPosition newCurrent = matching.Map(current);
  if (current > 0) {
    if (const MappedPosition last = matching.Map(current - 1); last.kept) newCurrent = {last.index + 1, true};
  }
  InstallScript(std::move(table));
  if (kept) {
    result.outcome = ReloadOutcome::SamePage;
    if (RunQuietly(newStart.index, newCurrent.index, result.error) != RunEnd::Lost) return result;
  }
  result.outcome = ReloadOutcome::NearestLabel;
  GoToLabelAbove(newCurrent.index, result.error);
  return result;
}

}  // namespace vor
