// A story as the player would hold it: the engine's own loader fills the script table,
// and the engine's line rules say what each entry is, where its menus run and where its
// jumps land. Entry i of the table is line i + 1 of the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/line_rules.h"
#include "engine/script_encoding.h"

namespace vor::check {

// How a step treats an entry met on its own.
enum class LineKind { Blank, Label, Command, Choice, Text, TooManyPieces };

struct StoryLine {
  std::string stored;
  LineKind kind = LineKind::Text;
  CommandWord command = CommandWord::None;
  std::string firstWord;
  std::string argument;  // token 1 of a command line
};

struct Choice {
  std::int32_t line = 0;
  std::string caption;
  std::string target;
};

// The menu that the choice test opens at `first`, as the choice menu builds it.
struct ChoiceRun {
  std::int32_t first = 0;
  std::int32_t last = 0;
  std::vector<Choice> choices;
  std::optional<std::int32_t> failsAt;  // the entry whose split raised the range error
};

struct Jump {
  std::int32_t line = 0;        // the "#Goto" or choice line
  std::int32_t searchFrom = 0;  // where the label search starts
  std::string label;
  std::optional<std::int32_t> target;
  bool isChoice = false;
  std::string caption;
};

class Story {
 public:
  // `table` holds the engine's entries, the "#End" sentinel last.
  Story(std::vector<std::string> table, std::int32_t maxMessageLines, std::int32_t lastChoiceIndex);

  std::int32_t LineCount() const { return static_cast<std::int32_t>(table_.size()); }
  const std::vector<std::string>& Table() const { return table_; }
  const StoryLine& Line(std::int32_t entry) const { return lines_.at(static_cast<std::size_t>(entry)); }
  const std::vector<ChoiceRun>& Runs() const { return runs_; }
  const std::vector<Jump>& Jumps() const { return jumps_; }
  std::int32_t MaxMessageLines() const { return maxMessageLines_; }

  bool IsSkippable(std::int32_t entry) const;
  ChoiceRun RunAt(std::int32_t first) const;
  std::optional<std::int32_t> FindTarget(std::int32_t from, const std::string& label) const;

  static int FileLine(std::int32_t entry) { return static_cast<int>(entry) + 1; }

 private:
  StoryLine Classify(const std::string& stored) const;
  void ScanRunsAndJumps();

  std::vector<std::string> table_;
  std::vector<StoryLine> lines_;
  std::vector<ChoiceRun> runs_;
  std::vector<Jump> jumps_;
  std::int32_t maxMessageLines_;
  std::int32_t lastChoiceIndex_;
};

enum class LoadOutcome { Loaded, BeyondLimit, Unreadable };

struct LoadedStory {
  LoadOutcome outcome = LoadOutcome::Unreadable;
  std::string problem;                 // UTF-8, when not loaded
  std::vector<std::string> fileLines;  // the file's lines as the loader splits them
  std::string data;                    // the file's bytes, in Shift-JIS as loaded
  ScriptEncoding encoding = ScriptEncoding::ShiftJis;  // what the file was written in
  std::optional<Story> story;          // when loaded
};

// Loads "dat\1.txt" from the working directory with the engine's loader, the engine
// configured and bound to in-memory controls as the window does it.
LoadedStory LoadStory();

}  // namespace vor::check
