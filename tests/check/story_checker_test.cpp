/*
 * Tests the story checker, both as CheckStory called in process and as the built program run
 * through a shell. Each test writes a story, and any media it names, into a temporary folder, runs
 * the check, turns the sorted findings into "dat/1.txt:LINE: severity: message" lines and compares
 * them. A table gives one broken story per kind of finding, while the named tests cover line
 * counting through odd line ends, encodings, load limits, escaping of printed bytes, the JSON
 * format, the ways a story can be named and the exit statuses. Program tests run the binary named
 * by VOR_CHECK_EXE.
 */
#include "check/story_checker.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/script_encoding.h"
#include "engine/story_engine.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/midi_file.h"
#include "tests/support/temp_dir.h"

namespace vor::check {
namespace {

using test::TempDir;

// Ends every line, the last included, with CR LF; an empty list gives an empty file.
std::string Story(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Sorted() fixes the order, so tests can compare whole lists of findings.
std::vector<std::string> Lines(const CheckReport& report) {
  std::vector<std::string> lines;
  for (const Finding& finding : report.findings.Sorted()) lines.push_back(FormatFinding(kStoryDisplayName, finding));
  return lines;
}

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Only prefixes are compared: expected and each alsoExpected entry need hold just the start of a
// finding, but the number of findings must match exactly.
struct Case {
  const char* name;
  std::vector<std::string> lines;
  std::string expected;  // the first finding: "LINE: error|warning: " and the start of its message
  std::vector<std::string> alsoExpected = {};  // findings that come with it, in order
};

// Wider than the message area in the window's font, so it draws the TextTooWide warning.
const std::string kLong = "A line far too long to be shown whole in the text area";

// One broken story per kind of finding; every other line of each is clean.
const std::vector<Case> kCases = {
    {"SeventeenTokens", {"a", Repeat("i ", 17)}, "2: error: more than 16 words"},
    {"SixteenCommentMarks", {Repeat("x//", 16)}, "1: error: more than 15 \"//\""},
    {"SixteenAtSigns", {"a", Repeat("x@", 16)}, "2: error: 16 or more \"@\""},
    {"GotoToNowhere", {"#Goto @nowhere", "a"}, "1: error: label \"@nowhere\" does not exist"},
    {"ChoiceToNowhere", {"Go@nowhere", "@a", "b"}, "1: error: label \"@nowhere\" does not exist; choosing \"Go\""},
    {"PictureWithoutDecoder", {"#Cg a.png", "a"}, "1: error: picture \"a.png\" cannot be used: the reader sees 「拡張子 .png"},
    {"MissingPicture", {"#Cg none.bmp", "a"}, "1: error: picture \"none.bmp\" does not exist"},
    {"RejectedPicture", {"#Cg bad.bmp", "a"}, "1: error: picture \"bad.bmp\" cannot be used: "},
    {"MissingMusic", {"#Midi none.mid", "a"}, "1: error: music \"none.mid\" does not exist"},
    {"UnplayableMusic", {"#Midi bad.mid", "a"}, "1: error: music \"bad.mid\" cannot be used"},
    {"MissingSound", {"#Wave none.wav", "a"}, "1: error: sound \"none.wav\" does not exist"},
    {"UnplayableSound", {"#Wave bad.wav", "a"}, "1: error: sound \"bad.wav\" cannot be used"},
    {"LabelTwice", {"@a", "x", "#Goto @a", "@a", "y", "#End"},
     "4: warning: label \"@a\" is defined more than once (lines 1, 4); a jump takes the nearest one below it, then "
     "wraps to the top: line 3 reaches line 4"},
    {"MediaOnlyIgnoringCase", {"#Cg GOOD.BMP", "a"}, "1: warning: picture \"GOOD.BMP\" is found only as \"dat/good.bmp\""},
    {"LongCaption", {Repeat("c", 64) + "@a", "@a", "b"}, "1: warning: the caption is ", {"1: warning: the caption is 64 bytes"}},
    {"LongTarget", {"c@" + Repeat("t", 63), "@" + Repeat("t", 63), "b"},
     "1: warning: the target is 64 bytes; a slot file keeps only its first 63, and the cut target no longer matches"},
    {"LongPage", {Repeat("p", 100), Repeat("p", 100), Repeat("p", 100)}, "1: warning: the line is ",
     {"2: warning: the line is ", "3: warning: the line is ", "3: warning: the page reaches 306 bytes"}},
    {"GotoWithoutAt", {"#Goto a", "@a", "b"}, "1: warning: \"#Goto\" \"a\" without \"@\" does nothing"},
    {"HashWordNoCommand", {"#Cgx a.bmp"}, "1: warning: \"#Cgx\" is no command"},
    {"CommandBecomesCaption", {"Go@a", "#Goto @a", "@a", "b"}, "2: warning: a command line right after a choice line"},
    {"Unreached", {"a", "#End", "", "b", "c", ""}, "4: warning: lines 4-5 are never reached"},
    {"EndlessLoop", {"a", "@loop", "#Cg", "#Goto @loop"}, "4: warning: endless loop of commands (lines 3-4)"},
    {"NotShiftJis", {"a\x81\x20" "b"}, "1: warning: bytes that are neither Shift-JIS nor UTF-8 (byte 0x81 at column 2)"},
    {"TextTooWide", {kLong}, "1: warning: the line is "},
    {"CaptionTooWideInTwoColumns", {"Walk along the river@a", "b@a", "c@a", "d@a", "e@a", "@a", "x"},
     "1: warning: the caption is "},
    {"AmpersandInText", {"Salt & pepper"}, "1: warning: \"&\" in text: the window takes"},
    {"AmpersandInCaption", {"Salt & pepper@a", "@a", "b"}, "1: warning: \"&\" in a caption"},
    {"PictureTooLarge", {"#Cg wide.bmp", "a"}, "1: warning: picture \"wide.bmp\" is 300x20, larger than the "
     "picture area of 208x128: only its centre shows (columns 46-253, rows all)"},
    {"LoneCr", {"a\rb"}, "1: warning: a carriage return (CR) without a line feed"},
    {"EmptyScript", {}, " warning: the script is empty"},
    {"OnlyComments", {"// a note", ""}, " warning: the script holds no text, command or choice"},
    {"LabelInOtherCase", {"#Goto @South", "@south", "a"},
     "1: error: label \"@South\" does not exist (did you mean \"@south\"? labels are case-sensitive)"},
    {"FileInOtherWidth", {"#Cg \x82\x87\x82\x8f\x82\x8f\x82\x84.bmp", "a"},
     "1: error: picture \"ｇｏｏｄ.bmp\" does not exist; did you mean \"good.bmp\"? file names tell "
     "full-width and half-width characters apart"},
    {"LabelTransposed", {"#Goto @nroth", "@north", "a"},
     "1: error: label \"@nroth\" does not exist (did you mean \"@north\"?); the jump does nothing"},
    {"LabelTwoLettersWrong", {"Go@soutj", "@south", "@mouth", "a"},
     "1: error: label \"@soutj\" does not exist (did you mean \"@south\"?)"},
    {"LabelTooFarForSuggestion", {"#Goto @abc", "@xyz", "a"},
     "1: error: label \"@abc\" does not exist; the jump does nothing"},
    {"FileMisspelt", {"#Cg godo.bmp", "a"},
     "1: error: picture \"godo.bmp\" does not exist; did you mean \"good.bmp\"? (the player goes on"},
    {"PngUnderBmpName", {"#Cg png.bmp", "a"}, "1: error: picture \"png.bmp\" cannot be used: "
     "the reader sees 「ビットマップイメージが不正です」 (the file is a PNG picture under a .bmp name"},
    {"JpegUnderBmpName", {"#Cg jpeg.bmp", "a"}, "1: error: picture \"jpeg.bmp\" cannot be used: "
     "the reader sees 「ビットマップイメージが不正です」 (the file is a JPEG picture under a .bmp name; name it .jpg)"},
    {"TruncatedJpegHeader", {"#Cg cut.jpg", "a"}, "1: error: picture \"cut.jpg\" cannot be used: the reader sees 「JPEG エラー #"},
};

class CheckerCases : public ::testing::TestWithParam<Case> {};

TEST_P(CheckerCases, GivesItsFindingsOnTheirLines) {
  TempDir dir;
  dir.Write("dat/good.bmp", test::BmpFile(2, 2, 0x102030));
  dir.Write("dat/wide.bmp", test::BmpFile(300, 20, 0x102030));
  // Starts with the PNG signature, so the checker can tell the author the file is a PNG under a
  // .bmp name.
  dir.Write("dat/png.bmp", "\x89PNG\r\n\x1a\n and the rest");
  dir.Write("dat/jpeg.bmp", test::JpegFile(8, 8, false));
  // 30 bytes keep only the start of the JPEG, for TruncatedJpegHeader.
  dir.Write("dat/cut.jpg", test::JpegFile(8, 8, false).substr(0, 30));
  dir.Write("dat/bad.bmp", "not a bitmap at all");
  dir.Write("dat/bad.mid", "MThd but nothing more");
  dir.Write("dat/bad.wav", "RIFF and nothing");
  dir.Write("dat/a.png", "\x89PNG");
  dir.Write("dat/1.txt", Story(GetParam().lines));
  const CheckReport report = CheckStory();
  std::vector<std::string> expected{GetParam().expected};
  expected.insert(expected.end(), GetParam().alsoExpected.begin(), GetParam().alsoExpected.end());
  const std::vector<std::string> lines = Lines(report);
  // Counts must agree, so a case that draws an extra finding fails here and prints all of them.
  ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(lines[i].starts_with("dat/1.txt:" + expected[i])) << lines[i];
  // The exit status follows from the first finding alone: 1 when it is an error, 0 when it is a
  // warning.
  EXPECT_EQ(report.ExitCode(), GetParam().expected.find(": error: ") != std::string::npos ? 1 : 0);
}

// The case's name becomes the test's name, so a failure reads, for example,
// OneFaultEach/CheckerCases.GivesItsFindingsOnTheirLines/LabelTwice.
INSTANTIATE_TEST_SUITE_P(OneFaultEach, CheckerCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A tall JPEG with a second start-of-image after its last row: the player decodes only
// the rows the picture area shows and never meets it.
std::string JpegDamagedBelowTheArea() {
  std::string jpeg = test::JpegFile(16, 600, false);
  // The second start marker goes in before the file's last two bytes, after all 600 rows, below
  // any row the picture area shows.
  jpeg.insert(jpeg.size() - 2, "\xFF\xD8");
  return jpeg;
}

// 600 rows are taller than the 128-row area, so two warnings come and no error: one for the size,
// one for the damage the reader never sees.
TEST(Checker, PicturesAreJudgedByThePartTheReaderSees) {
  TempDir dir;
  dir.Write("dat/tall.jpg", JpegDamagedBelowTheArea());
  dir.Write("dat/1.txt", Story({"#Cg tall.jpg", "a"}));
  const std::vector<std::string> lines = Lines(CheckStory());
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_TRUE(lines[0].starts_with("dat/1.txt:1: warning: picture \"tall.jpg\" is 16x600")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("dat/1.txt:1: warning: picture \"tall.jpg\" is damaged outside the part the picture "
                                   "area shows, which the reader never sees")) << lines[1];
}

TEST(Checker, CleanStoryWithMediaHasNoFinding) {
  TempDir dir;
  dir.Write("dat/room.bmp", test::BmpFile(4, 3, 0x664422));
  dir.Write("dat/hall.jpg", test::JpegFile(8, 8, false));
  dir.Write("dat/song.mid", test::MidiFile(0, 96, {test::OneNote(96)}));
  dir.Write("dat/bell.wav", test::WaveFile(0.05));
  // Clean on purpose: a comment after #Midi, an empty line, a choice back to @start, and "&&",
  // which the window shows as one "&".
  dir.Write("dat/1.txt", Story({"@start", "#Cg room.bmp", "#Midi song.mid  // music", "#Wave bell.wav", "Hello.",
                                "", "#Cg hall.jpg", "Leave@out", "Stay@start", "@out", "Bye && thanks.", "#End"}));
  const CheckReport report = CheckStory();
  EXPECT_TRUE(report.findings.Empty()) << ::testing::PrintToString(Lines(report));
  EXPECT_EQ(report.ExitCode(), 0);
}

// Findings name file lines: a lone CR joins two lines into one entry, and a Ctrl-Z
// where a line begins ends the script.
TEST(Checker, LineNumbersFollowTheFileThroughLoneCrAndCtrlZ) {
  TempDir dir;
  dir.Write("dat/1.txt", "a\rb\n\r\n#Goto @x\nc\n\x1A" "more\n");
  EXPECT_EQ(Lines(CheckStory()),
            (std::vector<std::string>{"dat/1.txt:1: warning: a carriage return (CR) without a line feed (LF): the player "
                                      "ends no line there but joins the text around it into one line; save the file "
                                      "with CR LF or LF line ends",
                                      "dat/1.txt:3: error: label \"@x\" does not exist; the jump does nothing",
                                      "dat/1.txt:5: warning: Ctrl-Z ends the script here; the rest of the file is ignored"}));
}

// Slips of an input method left in full-width mode: one finding each, with the fix.
TEST(Checker, SlipsOfTheInputMethodAreNamedWithTheirFix) {
  TempDir dir;
  dir.Write("dat/good.bmp", test::BmpFile(2, 2, 0x102030));
  dir.Write("dat/1.txt", Story({"@a", "右へ行く＠a", "＃Cg good.bmp", "＃Ｃｇ good.bmp", "#Cg　good　2.bmp", "#Goto ＠a",
                                "＠b", "#cG good.bmp", "メール＠アドレス", "#END"}));
  EXPECT_EQ(Lines(CheckStory()),
            (std::vector<std::string>{
                "dat/1.txt:2: warning: a full-width \"＠\" where \"@\" would make the line a choice, so the player "
                "shows it as text: write @ instead of ＠",
                "dat/1.txt:3: warning: \"＃Cg\" is typed in full-width characters, so the player shows the line as "
                "text: write #Cg instead of ＃Cg",
                "dat/1.txt:4: warning: \"＃Ｃｇ\" is typed in full-width characters, so the player shows the line as "
                "text: write #Cg instead of ＃Ｃｇ",
                "dat/1.txt:5: warning: a full-width space ends the name \"good\" and the player ignores what follows "
                "it: remove the space, or write the name without it",
                "dat/1.txt:5: error: picture \"good\" does not exist (the player goes on silently without it)",
                "dat/1.txt:6: warning: \"#Goto\" \"＠a\" begins with a full-width \"＠\", so the jump does nothing: "
                "write @ instead of ＠",
                "dat/1.txt:7: warning: a full-width \"＠\" where \"@\" would make the line a label, so the player "
                "shows it as text: write @ instead of ＠",
                "dat/1.txt:9: warning: a full-width \"＠\" where \"@\" would make the line a choice, so the player "
                "shows it as text: write @ instead of ＠",
            }));
}

TEST(Checker, TenThousandthLineStopsTheLoad) {
  TempDir dir;
  dir.Write("dat/1.txt", Repeat("a\n", 10000));
  const std::vector<std::string> lines = Lines(CheckStory());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("dat/1.txt:10000: error: a script holds at most 9,999 lines")) << lines[0];
}

// Lines the player cannot load are reported, and the check goes on as if they had
// loaded, so that every other fault shows in the same pass.
TEST(Checker, OnePassReportsEveryFaultPastTheLoadLimits) {
  TempDir dir;
  dir.Write("dat/1.txt", Story({"a", Repeat("i ", 17), "#Goto @nowhere", Repeat("x//", 16), "Go@missing", "b"}));
  const CheckReport report = CheckStory();
  std::vector<int> errorLines;
  for (const Finding& finding : report.findings.Sorted())
    if (finding.severity == Severity::Error) errorLines.push_back(finding.line);
  EXPECT_EQ(errorLines, (std::vector<int>{2, 3, 4, 5})) << ::testing::PrintToString(Lines(report));
  EXPECT_EQ(report.ExitCode(), 1);
}

// However often a label is defined, the finding stays one short line.
TEST(Checker, LabelDefinedThousandsOfTimesIsOneShortFinding) {
  TempDir dir;
  dir.Write("dat/1.txt", Repeat("@a\n", 9998) + "x\n");
  const std::vector<std::string> lines = Lines(CheckStory());
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "dat/1.txt:2: warning: label \"@a\" is defined more than once (9,998 times: lines 1, 2, 3, 4, "
                      "5 and 9,993 more); a jump takes the nearest one below it, then wraps to the top: no jump goes there");
}

TEST(Checker, MissingStoryCannotBeRead) {
  TempDir dir;
  // Without any dat/1.txt the story cannot be read: exit status 2 and a single finding.
  const CheckReport report = CheckStory();
  EXPECT_EQ(report.ExitCode(), 2);
  EXPECT_EQ(Lines(report).size(), 1u);
}

TEST(Checker, UnicodeStoryIsCheckedAsTheShiftJisItLoadsAs) {
  TempDir dir;
  // The same two lines, first as Shift-JIS bytes, then as UTF-8 text; the findings must match,
  // since a UTF-8 story is checked as the Shift-JIS it loads as.
  dir.Write("dat/1.txt", Story({"\x82\xa0", "#Goto @\x82\xc8\x82\xb5"}));
  const CheckReport shiftJis = CheckStory();
  dir.Write("dat/1.txt", Story({"あ", "#Goto @なし"}));
  const CheckReport utf8 = CheckStory();
  EXPECT_EQ(shiftJis.encoding, ScriptEncoding::ShiftJis);
  EXPECT_EQ(utf8.encoding, ScriptEncoding::Utf8);
  EXPECT_EQ(Lines(utf8), Lines(shiftJis));
  EXPECT_EQ(Lines(utf8), std::vector<std::string>{"dat/1.txt:2: error: label \"@なし\" does not exist; the jump does nothing"});
}

// Every character that Shift-JIS cannot hold is a finding on its line, and the check
// goes on past it.
TEST(Checker, CharactersShiftJisCannotHoldAreEachNamed) {
  TempDir dir;
  dir.Write("dat/1.txt", Story({"あ", "いい🙂", "#Goto @x", "う", "♥と€", "え"}));
  const CheckReport report = CheckStory();
  EXPECT_EQ(Lines(report), (std::vector<std::string>{
                               "dat/1.txt:2: warning: \"🙂\" (U+1F642) cannot be written in Shift-JIS: the player "
                               "shows \"〓\" in its place",
                               "dat/1.txt:3: error: label \"@x\" does not exist; the jump does nothing",
                               "dat/1.txt:5: warning: \"♥\" (U+2665) cannot be written in Shift-JIS: the player "
                               "shows \"〓\" in its place",
                               "dat/1.txt:5: warning: \"€\" (U+20AC) cannot be written in Shift-JIS: the player "
                               "shows \"〓\" in its place",
                           }));
  // All six lines are counted, those with unwritable characters included.
  EXPECT_EQ(report.counts.lines, 6u);
}

// A file that is neither UTF-8 nor Shift-JIS: each line that is not Shift-JIS is named.
TEST(Checker, LinesInNeitherEncodingAreEachNamed) {
  TempDir dir;
  dir.Write("dat/1.txt", Story({"\x82\xa0", "い", "a\x80" "b", "\xff"}));
  EXPECT_EQ(Lines(CheckStory()),
            (std::vector<std::string>{
                "dat/1.txt:2: warning: the line is UTF-8, but other lines of the file are not, so the player reads the "
                "file as Shift-JIS and shows this line garbled (byte 0x84 at column 3); save the whole file as UTF-8 or "
                "Shift-JIS",
                "dat/1.txt:3: warning: bytes that are neither Shift-JIS nor UTF-8 (byte 0x80 at column 2); the player "
                "shows them garbled",
                "dat/1.txt:4: warning: bytes that are neither Shift-JIS nor UTF-8 (byte 0xFF at column 1); the player "
                "shows them garbled",
            }));
}

std::string CheckerOutput(const std::string& arguments) {
  std::string output;
  // stderr is joined to stdout, so messages printed to either are compared; a failed popen gives
  // an empty string.
  FILE* pipe = popen((std::string(VOR_CHECK_EXE) + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return output;
  // Read in chunks until fread returns 0, at the end of the output or on an error.
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// A story's bytes never reach the terminal raw, and what is printed is UTF-8 whatever
// the names on disk are in.
TEST(FindingText, EscapesWhatATerminalWouldActOn) {
  struct Case {
    std::string text, printed, json;
  } cases[] = {
      {"plain あ", "plain あ", "\"plain あ\""},
      {"title\x1B]0;x\x07", "title\\x1B]0;x\\x07", "\"title\\u001b]0;x\\u0007\""},
      {"del\x7F c1\xC2\x9B", "del\\x7F c1\\u009B", "\"del\\u007f c1\\u009b\""},
      {"sjis \x90\x58", "sjis \\x90X", "\"sjis \\\\x90X\""},
      {"q\"b\\", "q\"b\\", "\"q\\\"b\\\\\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Printable(c.text), c.printed);
    EXPECT_EQ(JsonString(c.text), c.json);
  }
}

TEST(CheckerProgram, ControlBytesOfAStoryAreEscaped) {
  TempDir dir;
  // The label holds escape sequences a terminal would act on; the printed finding must show them
  // as \x1B escapes.
  dir.Write("s/dat/1.txt", Story({"#Goto @\x1B[2J\x1B]0;owned", "a"}));
  EXPECT_EQ(CheckerOutput("s"), "s/dat/1.txt:1: error: label \"@\\x1B[2J\\x1B]0;owned\" does not exist; the jump does nothing\n");
}

// A folder unpacked from a Windows archive keeps its Shift-JIS name; the output names
// it in UTF-8 all the same.
TEST(CheckerProgram, ShiftJisFolderNamesComeOutAsUtf8) {
  TempDir dir;
  // The folder name is written as raw Shift-JIS bytes; both the JSON and the plain output must
  // name it in UTF-8.
  dir.Write("\x90\x58/dat/1.txt", Story({"#Goto @x"}));
  EXPECT_EQ(CheckerOutput("--format=json \x90\x58"),
            "[\n {\"file\": \"森/dat/1.txt\", \"line\": 1, \"severity\": \"error\", \"code\": \"missing-label\", "
            "\"message\": \"label \\\"@x\\\" does not exist; the jump does nothing\"}\n]\n");
  EXPECT_EQ(CheckerOutput("\x90\x58"), "森/dat/1.txt:1: error: label \"@x\" does not exist; the jump does nothing\n");
}

TEST(CheckerProgram, SlotFindingsInJsonHaveCodes) {
  TempDir dir;
  dir.Write("s/dat/1.txt", Story({"a"}));
  dir.Write("short.dat", "tiny");
  // A four-byte slot is far too short; in JSON its finding carries the code slot-size.
  const std::string output = CheckerOutput("--format=json --save short.dat s");
  EXPECT_NE(output.find("\"code\": \"slot-size\""), std::string::npos) << output;
}

int RunChecker(const std::string& arguments) {
  // The output is thrown away and only the exit status counts; a program that did not exit
  // normally, such as one killed by a signal, gives -1.
  const int status = std::system((std::string(VOR_CHECK_EXE) + " " + arguments + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Findings name the story file under the folder as the author wrote it, with the file's
// name as it is on disk.
TEST(CheckerProgram, NamesFilesUnderTheFolderAsGiven) {
  TempDir dir;
  // The folder on disk spells DAT/1.TXT in upper case, and the finding keeps that spelling.
  dir.Write("forest/DAT/1.TXT", Story({"a", "#Goto @nowhere"}));
  dir.Write("clean/dat/1.txt", Story({"Hello.", "Go@a", "@a", "#End"}));
  EXPECT_EQ(CheckerOutput("forest"), "forest/DAT/1.TXT:2: error: label \"@nowhere\" does not exist; the jump does nothing\n");
  // The folder is named as the caller wrote it, "./clean/", with no doubled slash before dat; a
  // clean story gets one summary line with its counts.
  EXPECT_EQ(CheckerOutput("./clean/"),
            "./clean/dat/1.txt: no findings in 4 lines, 1 label, 1 choice and 0 media files\n");
}

// The checker takes a story as the player does: by its folder, its "dat" folder or its
// script, in whatever letter case they have on disk; all name the story alike.
TEST(CheckerProgram, TakesTheStoryAsThePlayerDoes) {
  TempDir dir;
  dir.Write("forest/DAT/1.TXT", Story({"#Goto @nowhere"}));
  const std::string expected = "forest/DAT/1.TXT:1: error: label \"@nowhere\" does not exist; the jump does nothing\n";
  // Each way of naming the story, with a trailing slash, through the dat folder, the script itself
  // or a path through "..", comes out as the same name.
  for (const char* named : {"forest", "forest/", "forest/DAT", "forest/DAT/", "forest/DAT/1.TXT", "./forest/DAT/../DAT/1.TXT"})
    EXPECT_EQ(CheckerOutput(named), expected) << named;
}

TEST(CheckerProgram, MissingStoryIsOneLineInItsOwnWords) {
  TempDir dir;
  dir.Write("notes/readme.txt", "x");
  // Neither a missing path, a folder without dat/1.txt nor some other text file is a story; each
  // gives the same one-line message and exit status 2.
  for (const char* named : {"nowhere", "notes", "notes/readme.txt"}) {
    const std::string output = CheckerOutput(named);
    EXPECT_EQ(output, "v_or-check: error: no story at \"" + std::string(named) +
                          "\": name a story's folder (one that holds dat/1.txt), its dat folder or its dat/1.txt\n");
    EXPECT_EQ(RunChecker(named), 2) << named;
  }
}

TEST(CheckerProgram, JsonFormatGivesOneObjectPerFinding) {
  TempDir dir;
  dir.Write("s/dat/1.txt", Story({"#Goto @nowhere", "Say \"hi\" & go"}));
  dir.Write("clean/dat/1.txt", Story({"Hello."}));
  // Quotes and backslashes of each message are escaped once more inside the JSON string; objects
  // are separated by commas, one per line.
  EXPECT_EQ(CheckerOutput("--format=json s"),
            "[\n"
            " {\"file\": \"s/dat/1.txt\", \"line\": 1, \"severity\": \"error\", \"code\": \"missing-label\", "
            "\"message\": \"label \\\"@nowhere\\\" does not exist; the jump does nothing\"},\n"
            " {\"file\": \"s/dat/1.txt\", \"line\": 2, \"severity\": \"warning\", \"code\": \"ampersand\", "
            "\"message\": \"\\\"&\\\" in text: the window takes \\\"&\\\" as an accelerator prefix: it is not shown "
            "and underlines the next character; write \\\"&&\\\" for one \\\"&\\\"\"}\n"
            "]\n");
  // A clean story gives an empty array, with no summary line.
  EXPECT_EQ(CheckerOutput("--format=json clean"), "[]\n");
}

TEST(CheckerProgram, ExitStatusTellsTheOutcome) {
  TempDir dir;
  dir.Write("clean/dat/1.txt", Story({"Hello."}));
  dir.Write("broken/dat/1.txt", Story({"#Goto @nowhere"}));
  dir.Write("warned/dat/1.txt", Story({"#Goto nowhere"}));
  // Absolute paths under the temporary folder; "empty" is never written, so it stands for a
  // missing story.
  const std::string root = dir.Path().string() + "/";
  EXPECT_EQ(RunChecker(root + "clean"), 0);
  // A warning alone leaves the status 0; only errors give 1.
  EXPECT_EQ(RunChecker(root + "warned"), 0);
  EXPECT_EQ(RunChecker(root + "broken"), 1);
  EXPECT_EQ(RunChecker(root + "empty"), 2);
  EXPECT_EQ(RunChecker("--help"), 0);
  EXPECT_EQ(RunChecker("--version"), 0);
  // An unknown option gives status 2, as a missing story does.
  EXPECT_EQ(RunChecker("--no-such-option"), 2);
}

TEST(CheckerProgram, SaysOnceWhichEncodingItRead) {
  TempDir dir;
  dir.Write("bom/dat/1.txt", "\xEF\xBB\xBF" + Story({"あ", "い", "う"}));
  dir.Write("utf8/dat/1.txt", Story({"あ", "い", "#Goto @なし"}));
  dir.Write("sjis/dat/1.txt", Story({"\x82\xa0"}));
  // A byte-order mark or UTF-8 text draws one note line before the findings; a Shift-JIS file
  // draws none.
  EXPECT_EQ(CheckerOutput("bom"),
            "bom/dat/1.txt: note: read as UTF-8 with byte-order mark, checked as the Shift-JIS it loads as\n"
            "bom/dat/1.txt: no findings in 3 lines, 0 labels, 0 choices and 0 media files\n");
  EXPECT_EQ(CheckerOutput("utf8"),
            "utf8/dat/1.txt: note: read as UTF-8, checked as the Shift-JIS it loads as\n"
            "utf8/dat/1.txt:3: error: label \"@なし\" does not exist; the jump does nothing\n");
  // The summary counts agree in number: "1 line" but "0 labels" and "0 choices".
  EXPECT_EQ(CheckerOutput("sjis"), "sjis/dat/1.txt: no findings in 1 line, 0 labels, 0 choices and 0 media files\n");
}

}  // namespace
}  // namespace vor::check
