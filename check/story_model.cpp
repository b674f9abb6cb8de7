#include "check/story_model.h"

#include <array>

#include "engine/application.h"
#include "platform/errors.h"
#include "engine/plain_controls.h"
#include "engine/story_engine.h"
#include "platform/file_io.h"
#include "platform/file_names.h"

namespace vor::check {
namespace {

// The engine as the window sets it up, on controls that only remember.
class EngineSession {
 public:
  EngineSession() {
    Engine = EngineState{};
    SetApplication(&app);
    std::array<Control*, 8> labels;
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = &choiceLabels[i];
    std::array<Control*, 3> buttons{&loadButtons[0], &loadButtons[1], &loadButtons[2]};
    ConfigureEngine(4, 7, 96, 195);
    BindEngine(&messageLabel, &pictureImage, labels, &pictureArea, &playPage, &dataMenuPage, buttons);
    ResetEngine();
  }
  ~EngineSession() {
    ReleaseEngine();
    SetApplication(nullptr);
  }
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;

  RecordingApplication app;

 private:
  PlainControl messageLabel, pictureArea, playPage, dataMenuPage;
  PlainPictureControl pictureImage;
  std::array<PlainControl, 8> choiceLabels;
  std::array<PlainControl, 3> loadButtons;
};

}  // namespace

Story::Story(std::vector<std::string> table, std::int32_t maxMessageLines, std::int32_t lastChoiceIndex)
    : table_(std::move(table)), maxMessageLines_(maxMessageLines), lastChoiceIndex_(lastChoiceIndex) {
  lines_.reserve(table_.size());
  for (const std::string& stored : table_) lines_.push_back(Classify(stored));
  ScanRunsAndJumps();
}

StoryLine Story::Classify(const std::string& stored) const {
  StoryLine line;
  line.stored = stored;
  TokenArray tokens;
  NormalizeAndSplit(stored, tokens);
  line.firstWord = tokens[0];
  if (stored.empty()) {
    line.kind = LineKind::Blank;
  } else if (IsSkippableLine(stored)) {
    line.kind = LineKind::Label;
  } else if ((line.command = CommandOf(stored, tokens)) != CommandWord::None) {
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
  for (std::int32_t n = 0; n <= lastChoiceIndex_ && first + n < LineCount(); ++n) {
    const std::int32_t entry = first + n;
    try {
      if (!SplitChoiceLine(table_[static_cast<std::size_t>(entry)], pieces)) break;
    } catch (const RangeError&) {
      run.failsAt = entry;
      break;
    }
    run.choices.push_back({entry, pieces[0], ChoiceTargetLabel(pieces[1])});
  }
  run.last = first + static_cast<std::int32_t>(run.choices.size()) - 1;
  return run;
}

std::optional<std::int32_t> Story::FindTarget(std::int32_t from, const std::string& label) const {
  return FindJumpTarget(table_, LineCount(), from, label);
}

void Story::ScanRunsAndJumps() {
  // A menu begins where a step meets a choice line; every further line, whatever its
  // kind, is only tested for the choice form.
  for (std::int32_t i = 0; i < LineCount(); ++i) {
    const StoryLine& line = Line(i);
    if (line.kind == LineKind::Command && line.command == CommandWord::Goto && IsLabelLine(line.argument, 1))
      jumps_.push_back({i, i, line.argument, FindTarget(i, line.argument), false, {}});
    if (line.kind != LineKind::Choice) continue;
    ChoiceRun run = RunAt(i);
    for (const Choice& choice : run.choices)
      jumps_.push_back({choice.line, run.last, choice.target, FindTarget(run.last, choice.target), true, choice.caption});
    i = run.last;
    runs_.push_back(std::move(run));
  }
}

LoadedStory LoadStory() {
  LoadedStory loaded;
  EngineSession session;
  try {
    if (!LoadScript(kScriptFileName)) {
      loaded.problem = "the story cannot be read (" + session.app.lastMessage + ")";
      return loaded;
    }
    loaded.outcome = LoadOutcome::Loaded;
  } catch (const RangeError&) {
    loaded.outcome = LoadOutcome::BeyondLimit;
  } catch (const Error& error) {
    loaded.problem = std::string("the story cannot be read (") + error.what() + ")";
    return loaded;
  }
  if (const int code = platform::ReadWholeFile(platform::ResolveFileName(kScriptFileName), loaded.data)) {
    loaded.outcome = LoadOutcome::Unreadable;
    loaded.problem = "the story cannot be read (" + InOutError::MessageFor(code) + ")";
    return loaded;
  }
  loaded.fileLines = SplitScriptLines(loaded.data);
  if (loaded.outcome == LoadOutcome::Loaded) {
    std::vector<std::string> table(Engine.ScriptLines.begin(), Engine.ScriptLines.begin() + Engine.LineCount);
    loaded.story.emplace(std::move(table), Engine.MaxMessageLines, Engine.LastChoiceIndex);
  }
  return loaded;
}

}  // namespace vor::check
