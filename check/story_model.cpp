/*
 * Builds the checker's model of the story. It runs the engine's own loader inside a session of
 * in-memory controls, then rebuilds whatever the loader would refuse with the same line tools,
 * catching their range errors. LoadStory reads and converts the file and takes the table either
 * from the engine or from FillTable. It hands the table to Story, whose constructor classifies
 * each entry and indexes the label lines before scanning menus and jumps, because every jump's
 * target is found through that index.
 */
#include "check/story_model.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "check/findings.h"
#include "engine/application.h"
#include "common/errors.h"
#include "engine/plain_controls.h"
#include "engine/script_encoding.h"
#include "engine/story_engine.h"
#include "common/code_page.h"
#include "common/file_size_limits.h"
#include "common/file_system.h"
#include "frontend/window_metrics.h"
#include "common/file_names.h"

namespace vor::check {
namespace {

// The engine as the window sets it up, on controls that only remember.
class EngineSession {
 public:
  // The global engine is reset, given the recording application, configured, bound to this
  // object's controls and then reset again.
  EngineSession() {
    Engine = EngineState{};
    SetApplication(&app);
    std::array<Control*, 8> labels;
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = &choiceLabels[i];
    std::array<Control*, 3> buttons{&loadButtons[0], &loadButtons[1], &loadButtons[2]};
    window::ConfigureEngineForWindow();
    BindEngine(&messageLabel, &pictureImage, labels, &pictureArea, &playPage, &dataMenuPage, buttons);
    ResetEngine();
  }
  ~EngineSession() {
    ReleaseEngine();
    SetApplication(nullptr);
  }
  // The engine holds the addresses of the controls below, so a copy would own controls the engine
  // never touches.
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;

  RecordingApplication app;

 private:
  PlainControl messageLabel, pictureArea, playPage, dataMenuPage;
  PlainPictureControl pictureImage;
  std::array<PlainControl, 8> choiceLabels;
  std::array<PlainControl, 3> loadButtons;
};

// The line tools raise the range error only after the earlier slots are filled, so
// what a line would hold were it loadable is at hand.
void TokensAsIfLoadable(const std::string& line, TokenArray& tokens) {
  try {
    NormalizeAndSplit(line, tokens);
  } catch (const RangeError&) {
  }
}

std::string StoredAsIfLoadable(const std::string& fileLine, TokenArray& pieces, TokenArray& tokens) {
  try {
    SplitString(fileLine, "//", pieces);
  } catch (const RangeError&) {
  }
  // Only the text before the first "//" is kept. When the first token passes HasAtSignAt at 1, the
  // entry shrinks to that single token, dropping the words after it.
  std::string stored = pieces[0];
  TokensAsIfLoadable(stored, tokens);
  if (HasAtSignAt(tokens[0], 1)) stored = tokens[0];
  return stored;
}

// The command word and argument of a line with more words than a line may hold are
// those of its first two words.
CommandWord CommandAsIfLoadable(const std::string& line, TokenArray& tokens) {
  try {
    return CommandOf(line, tokens);
  } catch (const RangeError&) {
    TokensAsIfLoadable(line, tokens);
    return CommandOf(tokens[0] + " " + tokens[1], tokens);
  }
}

std::string TargetAsIfLoadable(const std::string& targetPiece) {
  TokenArray words;
  TokensAsIfLoadable(targetPiece, words);
  // The target becomes the piece's first word with "@" in front, the one-word form a label line is
  // looked up by in FindTarget.
  return "@" + words[0];
}

}  // namespace

std::vector<std::string> AllScriptLines(const std::string& data) {
  std::vector<std::string> lines = SplitScriptLines(data);
  // The loader's reader stops one line past the table; the rest is read on from there.
  std::size_t at = 0;
  // A batch longer than the capacity means more may follow. Were the capacity 4, a 9-line file
  // would come back as 5 lines and then 4, and the loop would stop because 4 does not exceed the
  // capacity.
  for (std::size_t read = lines.size(); read > static_cast<std::size_t>(kScriptCapacity);) {
    // Skips the lines already taken by counting newlines from `at`. The size test stops early if
    // the data runs out.
    for (std::size_t line = 0; line < read && at < data.size(); ++line) {
      const std::size_t end = data.find('\n', at);
      at = end == std::string::npos ? data.size() : end + 1;
    }
    std::vector<std::string> more = SplitScriptLines(data.substr(at));
    read = more.size();
    lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return lines;
}

Story::Story(std::vector<std::string> table, std::int32_t maxMessageLines, std::int32_t lastChoiceIndex)
    : table_(std::move(table)), maxMessageLines_(maxMessageLines), lastChoiceIndex_(lastChoiceIndex) {
  lines_.reserve(table_.size());
  for (const std::string& stored : table_) lines_.push_back(Classify(stored));
  for (std::int32_t entry = 0; entry < LineCount(); ++entry)
    if (Line(entry).kind == LineKind::Label) labels_[Line(entry).stored].push_back(entry);
  // Runs only after labels_ is filled, because every jump's target comes from FindTarget, which
  // reads that index.
  ScanRunsAndJumps();
}

StoryLine Story::Classify(const std::string& stored) const {
  StoryLine line;
  line.stored = stored;
  TokenArray tokens;
  // firstWord comes from this split. CommandAsIfLoadable then refills tokens, so argument is token
  // 1 of the command parse.
  TokensAsIfLoadable(stored, tokens);
  line.firstWord = tokens[0];
  // The tests run in order: empty, skippable, command, then choice or text. A skippable line that
  // is not empty is a label. A line whose choice split raises a range error becomes TooManyPieces.
  if (stored.empty()) {
    line.kind = LineKind::Blank;
  } else if (IsSkippableLine(stored)) {
    line.kind = LineKind::Label;
  } else if ((line.command = CommandAsIfLoadable(stored, tokens)) != CommandWord::None) {
    line.kind = LineKind::Command;
    line.argument = tokens[1];
  } else {
    try {
      line.kind = SplitChoiceLine(stored, tokens) ? LineKind::Choice : LineKind::Text;
    } catch (const RangeError&) {
      line.kind = LineKind::TooManyPieces;
    }
  }
  return line;
}

bool Story::IsSkippable(std::int32_t entry) const {
  const LineKind kind = Line(entry).kind;
  return kind == LineKind::Blank || kind == LineKind::Label;
}

ChoiceRun Story::RunAt(std::int32_t first) const {
  ChoiceRun run;
  run.first = first;
  TokenArray pieces;
  // At most lastChoiceIndex_ + 1 lines join a menu. With lastChoiceIndex_ 2, choice lines at
  // entries 5 to 8 give a run from 5 to 7. A non-choice line or the end of the table stops the run
  // sooner.
  for (std::int32_t n = 0; n <= lastChoiceIndex_ && first + n < LineCount(); ++n) {
    const std::int32_t entry = first + n;
    try {
      if (!SplitChoiceLine(table_[static_cast<std::size_t>(entry)], pieces)) break;
    } catch (const RangeError&) {
      run.failsAt = entry;
      break;
    }
    run.choices.push_back({entry, pieces[0], TargetAsIfLoadable(pieces[1])});
  }
  // last is first - 1 when no choice was taken.
  run.last = first + static_cast<std::int32_t>(run.choices.size()) - 1;
  return run;
}

std::optional<std::int32_t> Story::FindTarget(std::int32_t from, const std::string& label) const {
  // Only a label line can equal a label: both begin with "@" and hold one word.
  const auto found = labels_.find(label);
  if (found == labels_.end()) return std::nullopt;
  const std::vector<std::int32_t>& entries = found->second;
  // Definitions are ascending, so this finds the first one after `from` and otherwise wraps to the
  // first one above. With @x at 3 and 10, from 5 gives 10 and from 12 gives 3. A lone definition
  // at `from` gives none.
  const auto below = std::upper_bound(entries.begin(), entries.end(), from);
  if (below != entries.end()) return *below;
  if (entries.front() < from) return entries.front();
  return std::nullopt;
}

void Story::ScanRunsAndJumps() {
  // A menu begins where a step meets a choice line; every further line, whatever its
  // kind, is only tested for the choice form.
  for (std::int32_t i = 0; i < LineCount(); ++i) {
    const StoryLine& line = Line(i);
    if (line.kind == LineKind::Command && line.command == CommandWord::Goto && HasAtSignAt(line.argument, 1))
      jumps_.push_back({i, i, line.argument, FindTarget(i, line.argument), false, {}});
    if (line.kind != LineKind::Choice) continue;
    ChoiceRun run = RunAt(i);
    for (const Choice& choice : run.choices)
      jumps_.push_back({choice.line, run.last, choice.target, FindTarget(run.last, choice.target), true, choice.caption});
    // Skips the run's lines so that a later line of the menu does not open a menu of its own; the
    // loop's ++i then moves past run.last.
    i = run.last;
    runs_.push_back(std::move(run));
  }
}

namespace {

// A code point in UTF-8, for naming it.
std::string Utf8Of(char32_t code) {
  std::string out;
  AppendUtf8(out, code);
  return out;
}

// The table the loader fills from `fileLines`, and whether every line fits its limits.
bool FillTable(const std::vector<std::string>& fileLines, std::vector<std::string>& table) {
  // With fewer file lines than kScriptCapacity, the table plus its sentinel stays within the
  // capacity.
  bool fits = fileLines.size() < static_cast<std::size_t>(kScriptCapacity);
  table.reserve(fileLines.size() + 1);
  TokenArray pieces, tokens;
  for (const std::string& line : fileLines) {
    try {
      table.push_back(StoredScriptLine(line, pieces, tokens));
    } catch (const RangeError&) {
      fits = false;
      table.push_back(StoredAsIfLoadable(line, pieces, tokens));
    }
  }
  // The sentinel closes every table; the flow analysis relies on it never being skippable.
  table.push_back("#End");
  return fits;
}

}  // namespace

LoadedStory LoadStory() {
  LoadedStory loaded;
  // The session lives until return, so the engine's table and limits are still bound when read
  // below.
  EngineSession session;
  bool byEngine = false;
  try {
    if (!LoadScript(kScriptFileName)) {
      loaded.problem = "the story cannot be read (" + ReaderSees(session.app.lastMessage) + ")";
      return loaded;
    }
    // A range error falls through with byEngine false, so the table is rebuilt by FillTable. Any
    // other engine error leaves the story unreadable.
    byEngine = true;
  } catch (const RangeError&) {
  } catch (const Error& error) {
    loaded.problem = "the story cannot be read (" + ReaderSees(error.what()) + ")";
    return loaded;
  }
  loaded.path = ResolveFileName(kScriptFileName);
  std::string fileBytes;
  // Any nonzero code, with kMaxScriptFileBytes as the read limit, leaves outcome Unreadable, like
  // the returns above.
  if (const int code = ReadWholeFile(loaded.path, fileBytes, kMaxScriptFileBytes)) {
    loaded.problem = "the story cannot be read (" + ReaderSees(InOutError::MessageFor(code)) + ")";
    return loaded;
  }
  // Read as the player reads it, "〓" for each character Shift-JIS cannot hold.
  ScriptBytes script = ScriptAsShiftJis(std::move(fileBytes));
  loaded.encoding = script.encoding;
  loaded.data = std::move(script.shiftJis);
  for (const ReplacedCharacter& character : script.replaced)
    loaded.unheld.push_back({character.line, Utf8Of(character.codePoint), static_cast<std::uint32_t>(character.codePoint)});
  loaded.fileLines = AllScriptLines(loaded.data);
  std::vector<std::string> table;
  // The engine's own table is used only when it loaded the file and no character was replaced.
  // Otherwise the table is built from the file's lines, and the outcome is BeyondLimit when a line
  // or the line count breaks a limit.
  if (byEngine && loaded.unheld.empty()) {
    loaded.outcome = LoadOutcome::Loaded;
    table.assign(Engine.ScriptLines.begin(), Engine.ScriptLines.begin() + Engine.LineCount);
  } else {
    loaded.outcome = FillTable(loaded.fileLines, table) ? LoadOutcome::Loaded : LoadOutcome::BeyondLimit;
  }
  loaded.story.emplace(std::move(table), Engine.MaxMessageLines, Engine.LastChoiceIndex);
  return loaded;
}

}  // namespace vor::check
