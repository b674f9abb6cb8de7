/*
 * Checks a story script and reports, as findings tied to file lines, what the player would do
 * wrong with it. CheckStory loads the story once and records the files the result depends on; if
 * the file cannot be read, it stops with one error. Otherwise it checks the raw lines and bytes:
 * load limits, code page, unheld characters, Ctrl-Z and lone CRs. When a Story model was built, it
 * also checks each entry, each choice run, jumps, labels, reachability and media. Every check only
 * adds to the shared Findings and CheckCounts, and CheckReport::ExitCode turns the outcome into 0,
 * 1 or 2.
 */
#include "check/story_checker.h"

#include <cstdio>
#include <map>

#include "check/media_check.h"
#include "check/name_folding.h"
#include "frontend/accelerator_prefix.h"
#include "check/story_flow.h"
#include "check/story_model.h"
#include "check/text_width.h"
#include "frontend/window_metrics.h"
#include "engine/engine_state.h"
#include "engine/story_engine.h"
#include "common/code_page.h"
#include "common/errors.h"
#include "common/file_names.h"

namespace vor::check {
namespace {

// The bytes a slot file keeps of a choice's caption or target; longer ones are cut when saved.
constexpr std::size_t kSavedShortText = 63;
constexpr char kCtrlZ = 0x1A;

// The player's range error message as the reader sees it, in parentheses; it is appended to each
// finding where the load stops.
std::string RangeErrorText() {
  std::string text = "(";
  return text.append(ReaderSees(RangeError().what())).append(")");
}

// Story entries shown as file lines: one entry reads "line N", a span reads "lines N-M".
std::string LineRange(std::int32_t first, std::int32_t last) {
  if (first == last) return "line " + std::to_string(Story::FileLine(first));
  return "lines " + std::to_string(Story::FileLine(first)) + "-" + std::to_string(Story::FileLine(last));
}

// --- checks on the file's lines, loaded or not ---

// Each limit that stops the loader, found line by line with the loader's own splits.
// The check goes on past each, as if the line had loaded.
void CheckLoadLimits(const std::vector<std::string>& fileLines, Findings& findings) {
  // Reused for every line. The loader's split functions fill them and throw RangeError when a
  // limit is passed.
  TokenArray pieces, tokens;
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    const int lineNumber = static_cast<int>(i) + 1;
    // Reported once, on the line whose number equals kScriptCapacity; the lines after it are still
    // checked.
    if (i + 1 == static_cast<std::size_t>(kScriptCapacity))
      findings.Error(lineNumber, "too-many-lines",
                     "a script holds at most 9,999 lines; the load stops here " + RangeErrorText());
    try {
      SplitString(fileLines[i], "//", pieces);
    } catch (const RangeError&) {
      findings.Error(lineNumber, "too-many-comment-marks",
                     "more than 15 \"//\" on one line; the load stops here " + RangeErrorText());
    }
    try {
      // Only the text before the first "//", pieces[0], is split into words, as the loader would.
      NormalizeAndSplit(pieces[0], tokens);
    } catch (const RangeError&) {
      findings.Error(lineNumber, "too-many-words", "more than 16 words on one line; the load stops here " + RangeErrorText());
    }
  }
}

std::string CodePoint(std::uint32_t code) {
  char text[16];
  // At least four hex digits: 0xE9 gives "U+00E9", 0x1F600 gives "U+1F600".
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
}

void ReportUnheld(const std::vector<UnheldCharacter>& unheld, Findings& findings) {
  for (const UnheldCharacter& character : unheld)
    findings.Warning(character.line, "not-in-shift-jis",
                     "\"" + character.utf8 + "\" (" + CodePoint(character.code) +
                         ") cannot be written in Shift-JIS: the player shows \"〓\" in its place");
}

// Where the bytes of a Shift-JIS line stop being Shift-JIS.
std::optional<std::size_t> FirstNonShiftJis(std::string_view line) {
  // Steps one character at a time, two bytes after a lead byte, and tests each character with the
  // strict converter. The offset returned is the byte where the failing character starts.
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t length = IsLeadByte(static_cast<unsigned char>(line[at])) ? 2 : 1;
    if (!SjisToUtf8Strict(line.substr(at, length))) return at;
    at += length;
  }
  return std::nullopt;
}

// A file that is not all UTF-8 is read as Shift-JIS; a line of it that is UTF-8 on its
// own shows where the file went wrong.
void CheckCodePage(const std::vector<std::string>& fileLines, Findings& findings) {
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    const std::optional<std::size_t> bad = FirstNonShiftJis(fileLines[i]);
    if (!bad) continue;
    // Line numbers and the column in the message count from one: a bad byte at offset 0 is column
    // 1.
    const int line = static_cast<int>(i) + 1;
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(fileLines[i][*bad]));
    const std::string where = std::string("byte ") + byte + " at column " + std::to_string(*bad + 1);
    // A line that is valid UTF-8 on its own is the sign of a mixed file; other bad bytes get the
    // plain message.
    if (IsWellFormedUtf8(fileLines[i]))
      findings.Warning(line, "not-shift-jis",
                       "the line is UTF-8, but other lines of the file are not, so the player reads the file as "
                       "Shift-JIS and shows this line garbled (" + where + "); save the whole file as UTF-8 or Shift-JIS");
    else
      findings.Warning(line, "not-shift-jis",
                       "bytes that are neither Shift-JIS nor UTF-8 (" + where + "); the player shows them garbled");
  }
}

// The loader stops at a Ctrl-Z where a line begins; anything after it is lost.
void CheckEarlyEnd(const std::string& data, std::size_t lineCount, Findings& findings) {
  // Skips lineCount lines, each ending at its "\n", to reach the byte where the line after the
  // last loaded one starts. With 3 lines and "a\nb\nc\n" followed by Ctrl-Z, at is 6.
  std::size_t at = 0;
  for (std::size_t line = 0; line < lineCount && at < data.size(); ++line) {
    const std::size_t end = data.find('\n', at);
    at = end == std::string::npos ? data.size() : end + 1;
  }
  if (at >= data.size() || data[at] != kCtrlZ) return;
  // The length 6 takes in the literal's terminating NUL, so NUL bytes count as filler too. A
  // Ctrl-Z followed only by filler loses nothing and is not reported.
  if (data.find_first_not_of(std::string("\r\n\t \x1A", 6), at) == std::string::npos) return;
  findings.Warning(static_cast<int>(lineCount) + 1, "ctrl-z",
                   "Ctrl-Z ends the script here; the rest of the file is ignored");
}

// A CR without LF ends no line: the loader drops it and joins what stands around it.
void CheckLoneCarriageReturns(const std::string& data, Findings& findings) {
  int line = 1;
  int lone = 0;
  const auto report = [&] {
    if (lone == 0) return;
    findings.Warning(line, "lone-cr",
                     (lone == 1 ? std::string("a carriage return (CR)") : Count(static_cast<std::size_t>(lone)) + " carriage returns (CR)") +
                         " without a line feed (LF): the player ends no line there but joins the text around it "
                         "into one line; save the file with CR LF or LF line ends");
    lone = 0;
  };
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\n') {
      report();
      ++line;
    } else if (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n')) {
      ++lone;
    }
  }
  // Reports the CRs of a last line that has no LF.
  report();
}

void CheckNotEmpty(const Story& story, const std::string& data, Findings& findings) {
  // The last entry is the "#End" sentinel and is left out. Any entry that is not skippable ends
  // the check without a finding.
  for (std::int32_t entry = 0; entry + 1 < story.LineCount(); ++entry)
    if (!story.IsSkippable(entry)) return;
  findings.Warning(0, "empty-script",
                   data.empty() ? "the script is empty: the player ends as soon as it starts"
                                : "the script holds no text, command or choice: the player ends as soon as it starts");
}

// --- how text and captions look in the window ---

// Text as a label draws it: a single "&" is not drawn (it underlines the character after
// it) and "&&" draws one "&".
struct ShownText {
  // The bytes as drawn, with prefix and escape ampersands removed.
  std::string sjis;
  // Set when some "&" acted as a prefix.
  bool loneAmpersand = false;
};

ShownText AsShown(std::string_view sjis) {
  std::vector<std::string_view> chars;
  std::vector<bool> isAmpersand;
  for (std::size_t i = 0; i < sjis.size();) {
    // A lead byte with no byte after it is taken as a one-byte character. Only a character's first
    // byte is tested for "&".
    const std::size_t length = IsLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    chars.push_back(sjis.substr(i, length));
    isAmpersand.push_back(sjis[i] == '&');
    i += length;
  }
  // Drops characters whose role is Prefix or Escape. With the roles ShownText describes, "A&&B"
  // shows as "A&B", and "A&B" shows as "AB" with loneAmpersand set.
  const std::vector<CaptionChar> roles = CaptionCharRoles(isAmpersand);
  ShownText shown;
  for (std::size_t c = 0; c < chars.size(); ++c) {
    if (roles[c] == CaptionChar::Prefix) shown.loneAmpersand = true;
    if (roles[c] != CaptionChar::Prefix && roles[c] != CaptionChar::Escape) shown.sjis += chars[c];
  }
  return shown;
}

const char* const kAmpersandAdvice =
    "the window takes \"&\" as an accelerator prefix: it is not shown and underlines the next character; write "
    "\"&&\" for one \"&\"";

void CheckTextLook(const std::string& text, int at, Findings& findings) {
  const ShownText shown = AsShown(text);
  if (shown.loneAmpersand) findings.Warning(at, "ampersand", "\"&\" in text: " + std::string(kAmpersandAdvice));
  // Width is measured on the drawn text in the message font. When TextWidth gives no width, no
  // width finding is made.
  const std::optional<int> width = TextWidth(SjisToUtf8(shown.sjis), window::kMessageFont);
  if (width && *width > window::kMessageWidth)
    findings.Warning(at, "text-too-wide",
                     "the line is " + std::to_string(*width) + " pixels wide and the text area shows " +
                         std::to_string(window::kMessageWidth) + ": the rest is cut off on screen");
}

void CheckCaptionLook(const Choice& choice, std::size_t menuSize, Findings& findings) {
  const int at = Story::FileLine(choice.line);
  const ShownText shown = AsShown(choice.caption);
  if (shown.loneAmpersand) findings.Warning(at, "ampersand", "\"&\" in a caption: " + std::string(kAmpersandAdvice));
  // A menu of up to kChoicesInOneColumn choices uses the wide choice width, a larger menu the
  // narrow one.
  const bool oneColumn = menuSize <= static_cast<std::size_t>(window::kChoicesInOneColumn);
  const int room = oneColumn ? window::kWideChoiceWidth : window::kNarrowChoiceWidth;
  const std::optional<int> width = TextWidth(SjisToUtf8(shown.sjis), window::kChoiceFont);
  if (width && *width > room)
    findings.Warning(at, "caption-too-wide",
                     "the caption is " + std::to_string(*width) + " pixels wide and a choice of " +
                         (oneColumn ? std::string("a menu of up to 4") : std::string("a menu of 5 to 8")) + " shows " +
                         std::to_string(room) + ": it is cut off at both ends on screen");
}

// --- slips of a Japanese input method ---

// An input method left in full-width mode types "＠", "＃", "Ｃｇ" and "　" where the
// author meant "@", "#", "Cg" and a space; the player takes none of them for the
// half-width sign, so the line is quietly shown as text.
constexpr std::string_view kFullWidthAt = "\x81\x97";     // ＠
constexpr std::string_view kFullWidthSpace = "\x81\x40";  // U+3000

// Where `sub` begins at a character of the Shift-JIS `text`, never inside one.
std::size_t FindCharacter(std::string_view text, std::string_view sub, std::size_t from = 0) {
  // Steps by whole characters, so a match can never start on a second byte; from must itself be a
  // character start.
  for (std::size_t i = from; i < text.size(); i += IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1)
    if (text.substr(i, sub.size()) == sub) return i;
  return std::string_view::npos;
}

bool IsCommandWord(const std::string& foldedUtf8) {
  // Compares the folded word, so "＃ＣＧ" and "#CG" both match "#cg".
  for (const char* word : {"#end", "#stop", "#cg", "#midi", "#wave", "#goto"})
    if (foldedUtf8 == word) return true;
  return false;
}

// What the first word of a text line would be were it typed in half-width: a finding
// when that is a command. Tells whether the line was meant as a command.
bool CheckMeantCommand(const StoryLine& line, int at, Findings& findings) {
  // The suggested spelling folds only width and keeps the case typed: "＃Ｃｇ" becomes "#Cg".
  const std::string word = SjisToUtf8(line.firstWord);
  if (!IsCommandWord(FoldCaseAndWidth(word))) return false;
  findings.Warning(at, "full-width-command",
                   "\"" + word + "\" is typed in full-width characters, so the player shows the line as text: write " +
                       FoldWidth(word) + " instead of " + word);
  return true;
}

// A text line that one "＠" made half-width would turn into a choice or a label.
void CheckMeantAtSign(const StoryLine& line, int at, Findings& findings) {
  // Tries each full-width "＠" in turn, replacing only that one with "@" and splitting the line
  // again. The first variant that becomes a label or a choice gives one warning and ends the
  // search. A variant that passes a split limit counts as neither.
  TokenArray pieces;
  for (std::size_t found = FindCharacter(line.stored, kFullWidthAt); found != std::string::npos;
       found = FindCharacter(line.stored, kFullWidthAt, found + 2)) {
    std::string meant = line.stored.substr(0, found);
    meant.append("@").append(std::string_view(line.stored).substr(found + 2));
    const char* becomes = nullptr;
    try {
      NormalizeAndSplit(meant, pieces);
      if (HasAtSignAt(pieces[0], 1)) becomes = "a label";
      else if (SplitChoiceLine(meant, pieces)) becomes = "a choice";
    } catch (const RangeError&) {
    }
    if (!becomes) continue;
    findings.Warning(at, "full-width-at", std::string("a full-width \"＠\" where \"@\" would make the line ") + becomes +
                                              ", so the player shows it as text: write @ instead of ＠");
    return;
  }
}

// A command's argument with a full-width sign where the author meant none: "＠" before
// a label, or a full-width space, which splits words as a space does, inside a name.
bool CheckCommandArgument(const StoryLine& line, int at, Findings& findings) {
  // Returns true when a finding was made, so CheckLine adds no goto-without-at finding for the
  // same slip.
  if (line.command == CommandWord::Goto && line.argument.starts_with(kFullWidthAt)) {
    findings.Warning(at, "full-width-at", "\"#Goto\" " + Quoted(line.argument) +
                                              " begins with a full-width \"＠\", so the jump does nothing: write @ instead of ＠");
    return true;
  }
  if (line.argument.empty() || line.command == CommandWord::End || line.command == CommandWord::Stop) return false;
  // The argument is searched for after the first word, in the stored line.
  const std::size_t argument = line.stored.find(line.argument, line.firstWord.size());
  if (argument == std::string::npos) return false;
  const std::string_view rest = std::string_view(line.stored).substr(argument + line.argument.size());
  if (!rest.starts_with(kFullWidthSpace) || rest.find_first_not_of(" \t", 2) == std::string_view::npos) return false;
  findings.Warning(at, "full-width-space", "a full-width space ends the name " + Quoted(line.argument) +
                                               " and the player ignores what follows it: remove the space, or write the "
                                               "name without it");
  return true;
}

// --- checks on single entries and menus ---

void CheckLine(const Story& story, std::int32_t entry, Findings& findings) {
  const StoryLine& line = story.Line(entry);
  const int at = Story::FileLine(entry);
  if (line.kind == LineKind::TooManyPieces)
    findings.Error(at, "too-many-at-signs", "16 or more \"@\": the choice test splits a line into at most 16 pieces, so the player stops "
                       "here " + RangeErrorText());
  if (line.kind == LineKind::Text) {
    CheckTextLook(line.stored, at, findings);
    CheckMeantAtSign(line, at, findings);
    // A "#" word that folds to a command gets the full-width finding instead of not-a-command.
    if (!CheckMeantCommand(line, at, findings) && line.firstWord.starts_with('#'))
      findings.Warning(at, "not-a-command", Quoted(line.firstWord) + " is no command; the line is shown as text");
  }
  const bool slipInArgument = line.kind == LineKind::Command && CheckCommandArgument(line, at, findings);
  // HasAtSignAt decides whether the argument is a label. When CheckCommandArgument already
  // reported a slip, no second finding is made.
  if (line.kind == LineKind::Command && line.command == CommandWord::Goto && !HasAtSignAt(line.argument, 1) &&
      !slipInArgument) {
    if (line.argument.empty())
      findings.Warning(at, "goto-without-label", "\"#Goto\" without a label does nothing");
    else
      findings.Warning(at, "goto-without-at", "\"#Goto\" " + Quoted(line.argument) + " without \"@\" does nothing (a label is \"@" +
                               SjisToUtf8(line.argument) + "\")");
  }
}

void CheckRun(const Story& story, const ChoiceRun& run, Findings& findings) {
  // Skipped when the failing line is itself TooManyPieces, which CheckLine already reported, so
  // one line never gets this error twice.
  if (run.failsAt && story.Line(*run.failsAt).kind != LineKind::TooManyPieces)
    findings.Error(Story::FileLine(*run.failsAt), "too-many-at-signs",
                   "16 or more \"@\" right after a choice line: the choice test splits a line into at most 16 pieces, "
                   "so the player stops here " + RangeErrorText());
  for (const Choice& choice : run.choices) {
    const int at = Story::FileLine(choice.line);
    // The size of the whole run picks the column width for every caption in it.
    CheckCaptionLook(choice, run.choices.size(), findings);
    if (story.Line(choice.line).kind == LineKind::Command)
      findings.Warning(at, "command-as-caption", "a command line right after a choice line becomes a caption of the menu (" +
                               Quoted(choice.caption) + " to " + Quoted(choice.target) + ")");
    if (choice.caption.size() > kSavedShortText)
      findings.Warning(at, "long-caption", "the caption is " + std::to_string(choice.caption.size()) +
                               " bytes; a slot file keeps only its first 63");
    if (choice.target.size() > kSavedShortText) {
      const std::string cut = choice.target.substr(0, kSavedShortText);
      // The cut target is resolved from the run's last entry, as the full one is. When both find
      // the same entry, or both find none, the cut does no harm.
      const bool stillMatches = story.FindTarget(run.last, cut) == story.FindTarget(run.last, choice.target);
      findings.Warning(at, "long-target", "the target is " + std::to_string(choice.target.size()) +
                               " bytes; a slot file keeps only its first 63" +
                               (stillMatches ? "" : ", and the cut target no longer matches its label"));
    }
  }
}

// --- jumps and labels ---

// The label an author probably meant: one that differs only in letter case or width,
// or else the nearest by a slip of the finger.
class LabelSuggestions {
 public:
  // labels_ keeps every label in UTF-8, in LabelDefinitions order. folded_ maps each folded form
  // to the first label with that form, since emplace keeps an existing key.
  explicit LabelSuggestions(const Story& story) {
    for (const auto& [label, entries] : story.LabelDefinitions()) {
      labels_.push_back(SjisToUtf8(label));
      folded_.emplace(FoldCaseAndWidth(labels_.back()), labels_.back());
    }
  }
  std::string For(const std::string& missing) {
    const std::string utf8 = SjisToUtf8(missing);
    // A label that matches once folded wins over any near match, and HowNamesDiffer names what
    // differs.
    const auto found = folded_.find(FoldCaseAndWidth(utf8));
    if (found != folded_.end()) {
      const std::string how = HowNamesDiffer(found->second, utf8);
      return " (did you mean \"" + found->second + "\"? labels are " +
             (how == "letter case" ? std::string("case-sensitive") : "told apart by " + how) + ")";
    }
    // Each search compares with every label: a story of thousands of broken jumps gets
    // suggestions for its first few hundred names and stays quick.
    auto [known, added] = near_.try_emplace(utf8);
    // near_ caches results per missing name, so a repeated name is searched once. Names beyond the
    // first kNamesSearched distinct ones keep an empty entry and get no suggestion.
    if (added && near_.size() <= kNamesSearched) known->second = NearestNames(utf8, labels_);
    if (known->second.empty()) return "";
    return " (did you mean " + EitherOf(known->second) + "?)";
  }

 private:
  static constexpr std::size_t kNamesSearched = 300;
  std::vector<std::string> labels_;
  std::map<std::string, std::string> folded_;
  std::map<std::string, std::vector<std::string>> near_;
};

void CheckJumpTargets(const Story& story, Findings& findings) {
  std::optional<LabelSuggestions> suggestions;
  for (const Jump& jump : story.Jumps()) {
    if (jump.target) continue;
    // Built only at the first missing label, so stories without broken jumps pay nothing for it.
    if (!suggestions) suggestions.emplace(story);
    findings.Error(Story::FileLine(jump.line), "missing-label",
                   "label " + Quoted(jump.label) + " does not exist" + suggestions->For(jump.label) + "; " +
                       (jump.isChoice ? "choosing " + Quoted(jump.caption) + " goes on after the menu"
                                      : std::string("the jump does nothing")));
  }
}

// One finding per label, at its second definition, however often it is defined.
void CheckDuplicateLabels(const Story& story, Findings& findings) {
  // Collects, for each label defined twice or more, its resolved jumps as "line X reaches line Y",
  // to show which definition each jump takes.
  std::map<std::string, std::vector<std::string>> reaches;
  for (const Jump& jump : story.Jumps()) {
    if (!jump.target) continue;
    const auto definitions = story.LabelDefinitions().find(jump.label);
    if (definitions == story.LabelDefinitions().end() || definitions->second.size() < 2) continue;
    reaches[jump.label].push_back("line " + std::to_string(Story::FileLine(jump.line)) + " reaches line " +
                                  std::to_string(Story::FileLine(*jump.target)));
  }
  for (const auto& [label, entries] : story.LabelDefinitions()) {
    if (entries.size() < 2) continue;
    std::vector<std::string> lines;
    for (const std::int32_t entry : entries) lines.push_back(std::to_string(Story::FileLine(entry)));
    const auto jumps = reaches.find(label);
    const std::string where = jumps == reaches.end() ? "no jump goes there" : ShortList(jumps->second, 3);
    // entries[1] is the second definition, and the count is shown only above two.
    findings.Warning(Story::FileLine(entries[1]), "label-twice",
                     "label " + Quoted(label) + " is defined more than once (" +
                         (entries.size() > 2 ? Count(entries.size()) + " times: " : std::string()) + "lines " +
                         ShortList(lines) + "); a jump takes the nearest one below it, then wraps to the top: " + where);
  }
}

// --- where the story goes ---

void ReportUnreached(const Story& story, const Flow& flow, Findings& findings) {
  const std::int32_t lastLine = story.LineCount() - 1;  // the sentinel is not in the file
  std::int32_t entry = 0;
  // Groups consecutive unreached entries into one warning. Blank entries never start a group or
  // become its last line, and they do not end one; a reached entry does. Entries 5 and 7 unreached
  // with a blank 6 between them give one warning for 5 to 7.
  while (entry < lastLine) {
    if (flow.reached[static_cast<std::size_t>(entry)] || story.Line(entry).kind == LineKind::Blank) {
      ++entry;
      continue;
    }
    const std::int32_t first = entry;
    std::int32_t last = entry;
    for (; entry < lastLine && !flow.reached[static_cast<std::size_t>(entry)]; ++entry)
      if (story.Line(entry).kind != LineKind::Blank) last = entry;
    findings.Warning(Story::FileLine(first), "unreached", LineRange(first, last) + (first == last ? " is" : " are") +
                                                 " never reached: no path of steps, jumps and choices leads here");
  }
}

void ReportFlow(const Story& story, Findings& findings) {
  const Flow flow = AnalyseFlow(story);
  ReportUnreached(story, flow, findings);
  for (const auto& [entry, bytes] : flow.fullPage)
    findings.Warning(Story::FileLine(entry), "long-page", "the page reaches " + std::to_string(bytes) +
                                                 " bytes with this line; a slot file keeps only its first 255");
  for (const EndlessLoop& loop : flow.loops)
    findings.Warning(Story::FileLine(loop.reportAt), "endless-loop",
                     "endless loop of commands (" + LineRange(loop.first, loop.last) +
                         "): no text line, choice, \"#Stop\" or \"#End\" on it, so the reader can never act");
}

void CheckLoadedStory(const Story& story, Findings& findings, CheckCounts& counts) {
  // The sentinel entry is left out of the per-line checks.
  for (std::int32_t entry = 0; entry + 1 < story.LineCount(); ++entry) CheckLine(story, entry, findings);
  for (const ChoiceRun& run : story.Runs()) {
    CheckRun(story, run, findings);
    counts.choices += run.choices.size();
  }
  // Every definition counts, duplicates included.
  for (const auto& [label, entries] : story.LabelDefinitions()) counts.labels += entries.size();
  CheckJumpTargets(story, findings);
  CheckDuplicateLabels(story, findings);
  ReportFlow(story, findings);
  counts.mediaFiles = CheckMedia(story, findings);
}

}  // namespace

int CheckReport::ExitCode() const {
  // 2 when the story could not be read, 1 when any error was found, else 0; warnings alone give 0.
  if (!readable) return 2;
  return findings.ErrorCount() > 0 ? 1 : 0;
}

// What a check depends on: a file named in another letter case or created later is
// found again through its folder, whose time changes with every name in it.
std::vector<std::string> FilesRead(const LoadedStory& loaded) {
  // The folder itself, the data folder and the script are always listed, even when the story did
  // not load.
  std::vector<std::string> files{".", ResolveFileName("dat"), ResolveFileName(kScriptFileName)};
  if (!loaded.story) return files;
  for (std::int32_t entry = 0; entry < loaded.story->LineCount(); ++entry) {
    const StoryLine& line = loaded.story->Line(entry);
    const bool namesFile = line.command == CommandWord::Cg || line.command == CommandWord::Midi ||
                           line.command == CommandWord::Wave;
    // Each Cg, Midi or Wave command with an argument adds its file under the data folder; a name
    // used twice is listed twice.
    if (line.kind == LineKind::Command && namesFile && !line.argument.empty())
      files.push_back(ResolveFileName("dat\\" + line.argument));
  }
  return files;
}

CheckReport CheckStory() {
  CheckReport report;
  const LoadedStory loaded = LoadStory();
  report.files = FilesRead(loaded);
  if (!loaded.path.empty()) report.storyPath = loaded.path;
  if (loaded.outcome == LoadOutcome::Unreadable) {
    // Returns before readable is set, so ExitCode gives 2 and this finding is the only one.
    report.findings.Error(0, "unreadable-story", loaded.problem);
    return report;
  }
  report.readable = true;
  report.encoding = loaded.encoding;
  report.counts.lines = loaded.fileLines.size();
  CheckLoadLimits(loaded.fileLines, report.findings);
  // The code page check applies only to files read as Shift-JIS.
  if (loaded.encoding == ScriptEncoding::ShiftJis) CheckCodePage(loaded.fileLines, report.findings);
  ReportUnheld(loaded.unheld, report.findings);
  CheckEarlyEnd(loaded.data, loaded.fileLines.size(), report.findings);
  CheckLoneCarriageReturns(loaded.data, report.findings);
  // A general does-not-load error is added only when no earlier error already shows why the load
  // stopped.
  if (loaded.outcome == LoadOutcome::BeyondLimit && report.findings.ErrorCount() == 0)
    report.findings.Error(0, "does-not-load", "the script does not load " + RangeErrorText());
  // Model checks run only when a Story was built.
  if (loaded.story) {
    CheckNotEmpty(*loaded.story, loaded.data, report.findings);
    CheckLoadedStory(*loaded.story, report.findings, report.counts);
  }
  return report;
}

std::string NothingFound(const CheckCounts& counts) {
  // Singular only when n is 1, so zero labels read as "labels".
  const auto counted = [](std::size_t n, const char* one, const char* many) {
    return Count(n) + " " + (n == 1 ? one : many);
  };
  return "no findings in " + counted(counts.lines, "line", "lines") + ", " + counted(counts.labels, "label", "labels") +
         ", " + counted(counts.choices, "choice", "choices") + " and " +
         counted(counts.mediaFiles, "media file", "media files");
}

}  // namespace vor::check
