#include "check/story_checker.h"

#include <map>

#include "check/media_check.h"
#include "check/story_flow.h"
#include "check/story_model.h"
#include "engine/engine_state.h"
#include "platform/errors.h"
#include "engine/story_engine.h"
#include "platform/code_page.h"

namespace vor::check {
namespace {

constexpr std::size_t kSavedShortText = 63;
constexpr char kCtrlZ = 0x1A;

std::string RangeErrorText() { return std::string("(") + RangeError().what() + ")"; }

std::string LineRange(std::int32_t first, std::int32_t last) {
  if (first == last) return "line " + std::to_string(Story::FileLine(first));
  return "lines " + std::to_string(Story::FileLine(first)) + "-" + std::to_string(Story::FileLine(last));
}

// --- checks on the file's lines, loaded or not ---

// Each limit that stops the loader, found line by line with the loader's own splits.
void CheckLoadLimits(const std::vector<std::string>& fileLines, Findings& findings) {
  TokenArray pieces, tokens;
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    const int lineNumber = static_cast<int>(i) + 1;
    if (i + 1 >= static_cast<std::size_t>(kScriptCapacity)) {
      findings.Error(lineNumber, "a script holds at most 9,999 lines; the load stops here " + RangeErrorText());
      return;
    }
    try {
      SplitString(fileLines[i], "//", pieces);
    } catch (const RangeError&) {
      findings.Error(lineNumber, "more than 15 \"//\" on one line; the load stops here " + RangeErrorText());
      continue;
    }
    try {
      NormalizeAndSplit(pieces[0], tokens);
    } catch (const RangeError&) {
      findings.Error(lineNumber, "more than 16 words on one line; the load stops here " + RangeErrorText());
    }
  }
}

void CheckCodePage(const std::vector<std::string>& fileLines, Findings& findings) {
  for (std::size_t i = 0; i < fileLines.size(); ++i)
    if (!platform::SjisToUtf8Strict(fileLines[i]))
      findings.Warning(static_cast<int>(i) + 1, "bytes that are not valid Shift-JIS; the player shows them garbled");
}

// The loader stops at a Ctrl-Z where a line begins; anything after it is lost.
void CheckEarlyEnd(const std::string& data, std::size_t lineCount, Findings& findings) {
  std::size_t at = 0;
  for (std::size_t line = 0; line < lineCount && at < data.size(); ++line) {
    const std::size_t end = data.find('\n', at);
    at = end == std::string::npos ? data.size() : end + 1;
  }
  if (at >= data.size() || data[at] != kCtrlZ) return;
  if (data.find_first_not_of(std::string("\r\n\t \x1A", 6), at) == std::string::npos) return;
  findings.Warning(static_cast<int>(lineCount) + 1, "Ctrl-Z ends the script here; the rest of the file is ignored");
}

// --- checks on single entries and menus ---

void CheckLine(const Story& story, std::int32_t entry, Findings& findings) {
  const StoryLine& line = story.Line(entry);
  const int at = Story::FileLine(entry);
  if (line.kind == LineKind::TooManyPieces)
    findings.Error(at, "16 or more \"@\": the choice test splits a line into at most 16 pieces, so the player stops "
                       "here " + RangeErrorText());
  if (line.kind == LineKind::Text && line.firstWord.starts_with('#'))
    findings.Warning(at, Quoted(line.firstWord) + " is no command; the line is shown as text");
  if (line.kind == LineKind::Command && line.command == CommandWord::Goto && !IsLabelLine(line.argument, 1)) {
    if (line.argument.empty())
      findings.Warning(at, "\"#Goto\" without a label does nothing");
    else
      findings.Warning(at, "\"#Goto\" " + Quoted(line.argument) + " without \"@\" does nothing (a label is \"@" +
                               platform::SjisToUtf8(line.argument) + "\")");
  }
}

void CheckRun(const Story& story, const ChoiceRun& run, Findings& findings) {
  if (run.failsAt && story.Line(*run.failsAt).kind != LineKind::TooManyPieces)
    findings.Error(Story::FileLine(*run.failsAt),
                   "16 or more \"@\" right after a choice line: the choice test splits a line into at most 16 pieces, "
                   "so the player stops here " + RangeErrorText());
  for (const Choice& choice : run.choices) {
    const int at = Story::FileLine(choice.line);
    if (story.Line(choice.line).kind == LineKind::Command)
      findings.Warning(at, "a command line right after a choice line becomes a caption of the menu (" +
                               Quoted(choice.caption) + " to " + Quoted(choice.target) + ")");
    if (choice.caption.size() > kSavedShortText)
      findings.Warning(at, "the caption is " + std::to_string(choice.caption.size()) +
                               " bytes; a slot file keeps only its first 63");
    if (choice.target.size() > kSavedShortText) {
      const std::string cut = choice.target.substr(0, kSavedShortText);
      const bool stillMatches = story.FindTarget(run.last, cut) == story.FindTarget(run.last, choice.target);
      findings.Warning(at, "the target is " + std::to_string(choice.target.size()) +
                               " bytes; a slot file keeps only its first 63" +
                               (stillMatches ? "" : ", and the cut target no longer matches its label"));
    }
  }
}

// --- jumps and labels ---

void CheckJumpTargets(const Story& story, Findings& findings) {
  for (const Jump& jump : story.Jumps()) {
    if (jump.target) continue;
    findings.Error(Story::FileLine(jump.line),
                   "label " + Quoted(jump.label) + " does not exist; " +
                       (jump.isChoice ? "choosing " + Quoted(jump.caption) + " goes on after the menu"
                                      : std::string("the jump does nothing")));
  }
}

void CheckDuplicateLabels(const Story& story, Findings& findings) {
  std::map<std::string, std::vector<std::int32_t>> definitions;
  for (std::int32_t entry = 0; entry < story.LineCount(); ++entry)
    if (story.Line(entry).kind == LineKind::Label) definitions[story.Line(entry).stored].push_back(entry);
  for (const auto& [label, entries] : definitions) {
    if (entries.size() < 2) continue;
    std::string where;
    for (const std::int32_t entry : entries) where += (where.empty() ? "" : ", ") + std::to_string(Story::FileLine(entry));
    std::string reaches;
    for (const Jump& jump : story.Jumps()) {
      if (jump.label != label || !jump.target) continue;
      reaches += (reaches.empty() ? "" : "; ") + std::string("line ") + std::to_string(Story::FileLine(jump.line)) +
                 " reaches line " + std::to_string(Story::FileLine(*jump.target));
    }
    if (reaches.empty()) reaches = "no jump goes there";
    const std::string message = "label " + Quoted(label) + " is defined more than once (lines " + where +
                                "); a jump takes the nearest one below it, then wraps to the top: " + reaches;
    for (std::size_t k = 1; k < entries.size(); ++k) findings.Warning(Story::FileLine(entries[k]), message);
  }
}

// --- where the story goes ---

void ReportUnreached(const Story& story, const Flow& flow, Findings& findings) {
  const std::int32_t lastLine = story.LineCount() - 1;  // the sentinel is not in the file
  std::int32_t entry = 0;
  while (entry < lastLine) {
    if (flow.reached[static_cast<std::size_t>(entry)] || story.Line(entry).kind == LineKind::Blank) {
      ++entry;
      continue;
    }
    const std::int32_t first = entry;
    std::int32_t last = entry;
    for (; entry < lastLine && !flow.reached[static_cast<std::size_t>(entry)]; ++entry)
      if (story.Line(entry).kind != LineKind::Blank) last = entry;
    findings.Warning(Story::FileLine(first), LineRange(first, last) + (first == last ? " is" : " are") +
                                                 " never reached: no path of steps, jumps and choices leads here");
  }
}

void ReportFlow(const Story& story, Findings& findings) {
  const Flow flow = AnalyseFlow(story);
  ReportUnreached(story, flow, findings);
  for (const auto& [entry, bytes] : flow.fullPage)
    findings.Warning(Story::FileLine(entry), "the page reaches " + std::to_string(bytes) +
                                                 " bytes with this line; a slot file keeps only its first 255");
  for (const EndlessLoop& loop : flow.loops)
    findings.Warning(Story::FileLine(loop.reportAt),
                     "endless loop of commands (" + LineRange(loop.first, loop.last) +
                         "): no text line, choice, \"#Stop\" or \"#End\" on it, so the reader can never act");
}

void CheckLoadedStory(const Story& story, Findings& findings) {
  for (std::int32_t entry = 0; entry + 1 < story.LineCount(); ++entry) CheckLine(story, entry, findings);
  for (const ChoiceRun& run : story.Runs()) CheckRun(story, run, findings);
  CheckJumpTargets(story, findings);
  CheckDuplicateLabels(story, findings);
  ReportFlow(story, findings);
  CheckMedia(story, findings);
}

}  // namespace

int CheckReport::ExitCode() const {
  if (!readable) return 2;
  return findings.ErrorCount() > 0 ? 1 : 0;
}

CheckReport CheckStory() {
  CheckReport report;
  const LoadedStory loaded = LoadStory();
  if (loaded.outcome == LoadOutcome::Unreadable) {
    report.findings.Error(0, loaded.problem);
    return report;
  }
  report.readable = true;
  CheckLoadLimits(loaded.fileLines, report.findings);
  CheckCodePage(loaded.fileLines, report.findings);
  CheckEarlyEnd(loaded.data, loaded.fileLines.size(), report.findings);
  if (loaded.outcome == LoadOutcome::BeyondLimit && report.findings.ErrorCount() == 0)
    report.findings.Error(0, "the script does not load " + RangeErrorText());
  if (loaded.story) CheckLoadedStory(*loaded.story, report.findings);
  return report;
}

}  // namespace vor::check
