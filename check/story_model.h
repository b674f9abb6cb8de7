// A story as the player would hold it: the engine's own loader fills the script table,
// and the engine's line rules say what each entry is, where its menus run and where its
// jumps land. Entry i of the table is line i + 1 of the file.
#pragma once

#include <cstdint>
#include <map>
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
  // The engine's label search, answered from an index of the label lines so that a
  // story full of jumps is still read in linear time.
  std::optional<std::int32_t> FindTarget(std::int32_t from, const std::string& label) const;
  // Every label with the entries that define it, in table order.
  const std::map<std::string, std::vector<std::int32_t>>& LabelDefinitions() const { return labels_; }

  static int FileLine(std::int32_t entry) { return static_cast<int>(entry) + 1; }

 private:
  StoryLine Classify(const std::string& stored) const;
  void ScanRunsAndJumps();

  std::vector<std::string> table_;
  std::vector<StoryLine> lines_;
  std::vector<ChoiceRun> runs_;
  std::vector<Jump> jumps_;
  std::map<std::string, std::vector<std::int32_t>> labels_;
  std::int32_t maxMessageLines_;
  std::int32_t lastChoiceIndex_;
};

enum class LoadOutcome { Loaded, BeyondLimit, Unreadable };

// A character of a UTF-8 script that Shift-JIS cannot hold; the story holds "〓" there.
struct UnheldCharacter {
  int line = 0;  // 1-based line of the file
  std::string utf8;
  std::uint32_t code = 0;
};

struct LoadedStory {
  LoadOutcome outcome = LoadOutcome::Unreadable;
  std::string problem;                 // UTF-8, when not readable
  std::vector<std::string> fileLines;  // the file's lines as the loader splits them
  std::string data;                    // the file's bytes, in Shift-JIS as loaded
  ScriptEncoding encoding = ScriptEncoding::ShiftJis;  // what the file was written in
  std::string path;                    // where the file was found, relative to the story's folder
  std::vector<UnheldCharacter> unheld;  // in file order
  // Whenever the file is readable. Beyond a limit it holds what the table would hold
  // were every line loadable, so that one check finds every fault.
  std::optional<Story> story;
};

// Loads "dat\1.txt" from the working directory with the engine's loader, the engine
// configured and bound to in-memory controls as the window does it.
LoadedStory LoadStory();

// Every line of the file, as the loader splits them, without the loader's stop one
// line past the table's capacity.
std::vector<std::string> AllScriptLines(const std::string& data);

}  // namespace vor::check
