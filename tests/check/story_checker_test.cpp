#include "check/story_checker.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/media_fixtures.h"
#include "tests/support/midi_file.h"
#include "tests/support/temp_dir.h"

namespace vor::check {
namespace {

using test::TempDir;

std::string Story(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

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

struct Case {
  const char* name;
  std::vector<std::string> lines;
  std::string expected;  // the one finding: "LINE: error|warning: " and a part of its message
};

// One broken story per kind of finding; every other line of each is clean.
const std::vector<Case> kCases = {
    {"SeventeenTokens", {"a", Repeat("w ", 17)}, "2: error: more than 16 words"},
    {"SixteenCommentMarks", {Repeat("x//", 16)}, "1: error: more than 15 \"//\""},
    {"SixteenAtSigns", {"a", Repeat("x@", 16)}, "2: error: 16 or more \"@\""},
    {"GotoToNowhere", {"#Goto @nowhere", "a"}, "1: error: label \"@nowhere\" does not exist"},
    {"ChoiceToNowhere", {"Go@nowhere", "@a", "b"}, "1: error: label \"@nowhere\" does not exist; choosing \"Go\""},
    {"PictureWithoutDecoder", {"#Cg a.png", "a"}, "1: error: picture \"dat\\a.png\" cannot be used: 拡張子 .png"},
    {"MissingPicture", {"#Cg none.bmp", "a"}, "1: error: picture \"dat\\none.bmp\" does not exist"},
    {"RejectedPicture", {"#Cg bad.bmp", "a"}, "1: error: picture \"dat\\bad.bmp\" cannot be used: "},
    {"MissingMusic", {"#Midi none.mid", "a"}, "1: error: music \"dat\\none.mid\" does not exist"},
    {"UnplayableMusic", {"#Midi bad.mid", "a"}, "1: error: music \"dat\\bad.mid\" cannot be used"},
    {"MissingSound", {"#Wave none.wav", "a"}, "1: error: sound \"dat\\none.wav\" does not exist"},
    {"UnplayableSound", {"#Wave bad.wav", "a"}, "1: error: sound \"dat\\bad.wav\" cannot be used"},
    {"LabelTwice", {"@a", "x", "#Goto @a", "@a", "y", "#End"},
     "4: warning: label \"@a\" is defined more than once (lines 1, 4); a jump takes the nearest one below it, then "
     "wraps to the top: line 3 reaches line 4"},
    {"MediaOnlyIgnoringCase", {"#Cg GOOD.BMP", "a"}, "1: warning: picture \"dat\\GOOD.BMP\" is found only as \"dat/good.bmp\""},
    {"LongCaption", {Repeat("c", 64) + "@a", "@a", "b"}, "1: warning: the caption is 64 bytes"},
    {"LongTarget", {"c@" + Repeat("t", 63), "@" + Repeat("t", 63), "b"},
     "1: warning: the target is 64 bytes; a slot file keeps only its first 63, and the cut target no longer matches"},
    {"LongPage", {Repeat("p", 100), Repeat("p", 100), Repeat("p", 100)}, "3: warning: the page reaches 306 bytes"},
    {"GotoWithoutAt", {"#Goto a", "@a", "b"}, "1: warning: \"#Goto\" \"a\" without \"@\" does nothing"},
    {"HashWordNoCommand", {"#Cgx a.bmp"}, "1: warning: \"#Cgx\" is no command"},
    {"CommandBecomesCaption", {"Go@a", "#Goto @a", "@a", "b"}, "2: warning: a command line right after a choice line"},
    {"Unreached", {"a", "#End", "", "b", "c", ""}, "4: warning: lines 4-5 are never reached"},
    {"EndlessLoop", {"a", "@loop", "#Cg", "#Goto @loop"}, "4: warning: endless loop of commands (lines 3-4)"},
    {"NotShiftJis", {"a\x81\x20" "b"}, "1: warning: bytes that are not valid Shift-JIS"},
};

class CheckerCases : public ::testing::TestWithParam<Case> {};

TEST_P(CheckerCases, GivesTheOneFindingOnItsLine) {
  TempDir dir;
  dir.Write("dat/good.bmp", test::BmpFile(2, 2, 0x102030));
  dir.Write("dat/bad.bmp", "not a bitmap at all");
  dir.Write("dat/bad.mid", "MThd but nothing more");
  dir.Write("dat/bad.wav", "RIFF and nothing");
  dir.Write("dat/a.png", "\x89PNG");
  dir.Write("dat/1.txt", Story(GetParam().lines));
  const CheckReport report = CheckStory();
  EXPECT_EQ(Lines(report).size(), 1u) << ::testing::PrintToString(Lines(report));
  ASSERT_FALSE(Lines(report).empty());
  EXPECT_TRUE(Lines(report)[0].starts_with(std::string("dat/1.txt:") + GetParam().expected)) << Lines(report)[0];
  EXPECT_EQ(report.ExitCode(), GetParam().expected.find(": error: ") != std::string::npos ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, CheckerCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Checker, CleanStoryWithMediaHasNoFinding) {
  TempDir dir;
  dir.Write("dat/room.bmp", test::BmpFile(4, 3, 0x664422));
  dir.Write("dat/hall.jpg", test::JpegFile(8, 8, false));
  dir.Write("dat/song.mid", test::MidiFile(0, 96, {test::OneNote(96)}));
  dir.Write("dat/bell.wav", test::WaveFile(0.05));
  dir.Write("dat/1.txt", Story({"@start", "#Cg room.bmp", "#Midi song.mid  // music", "#Wave bell.wav", "Hello.",
                                "", "#Cg hall.jpg", "Leave@out", "Stay@start", "@out", "Bye.", "#End"}));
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
            (std::vector<std::string>{"dat/1.txt:3: error: label \"@x\" does not exist; the jump does nothing",
                                      "dat/1.txt:5: warning: Ctrl-Z ends the script here; the rest of the file is ignored"}));
}

TEST(Checker, TenThousandthLineStopsTheLoad) {
  TempDir dir;
  dir.Write("dat/1.txt", Repeat("a\n", 10000));
  const std::vector<std::string> lines = Lines(CheckStory());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("dat/1.txt:10000: error: a script holds at most 9,999 lines")) << lines[0];
}

TEST(Checker, MissingStoryCannotBeRead) {
  TempDir dir;
  const CheckReport report = CheckStory();
  EXPECT_EQ(report.ExitCode(), 2);
  EXPECT_EQ(Lines(report).size(), 1u);
}

TEST(Checker, UnicodeStoryIsCheckedAsTheShiftJisItLoadsAs) {
  TempDir dir;
  dir.Write("dat/1.txt", Story({"\x82\xa0", "#Goto @\x82\xc8\x82\xb5"}));
  const CheckReport shiftJis = CheckStory();
  dir.Write("dat/1.txt", Story({"あ", "#Goto @なし"}));
  const CheckReport utf8 = CheckStory();
  EXPECT_EQ(shiftJis.encoding, ScriptEncoding::ShiftJis);
  EXPECT_EQ(utf8.encoding, ScriptEncoding::Utf8);
  EXPECT_EQ(Lines(utf8), Lines(shiftJis));
  EXPECT_EQ(Lines(utf8), std::vector<std::string>{"dat/1.txt:2: error: label \"@なし\" does not exist; the jump does nothing"});

  dir.Write("dat/1.txt", Story({"あ", "€"}));
  const CheckReport inexpressible = CheckStory();
  EXPECT_EQ(inexpressible.ExitCode(), 2);
  ASSERT_EQ(Lines(inexpressible).size(), 1u);
  EXPECT_NE(Lines(inexpressible)[0].find("2 行目"), std::string::npos) << Lines(inexpressible)[0];
}

int RunChecker(const std::string& arguments) {
  const int status = std::system((std::string(VOR_CHECK_EXE) + " " + arguments + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CheckerProgram, ExitStatusTellsTheOutcome) {
  TempDir dir;
  dir.Write("clean/dat/1.txt", Story({"Hello."}));
  dir.Write("broken/dat/1.txt", Story({"#Goto @nowhere"}));
  dir.Write("warned/dat/1.txt", Story({"#Goto nowhere"}));
  const std::string root = dir.Path().string() + "/";
  EXPECT_EQ(RunChecker(root + "clean"), 0);
  EXPECT_EQ(RunChecker(root + "warned"), 0);
  EXPECT_EQ(RunChecker(root + "broken"), 1);
  EXPECT_EQ(RunChecker(root + "empty"), 2);
  EXPECT_EQ(RunChecker("--help"), 0);
  EXPECT_EQ(RunChecker("--version"), 0);
  EXPECT_EQ(RunChecker("--no-such-option"), 2);
}

TEST(CheckerProgram, SaysOnceWhichEncodingItRead) {
  TempDir dir;
  dir.Write("dat/1.txt", "\xEF\xBB\xBF" + Story({"あ", "い", "う"}));
  FILE* pipe = ::popen((std::string(VOR_CHECK_EXE) + " " + dir.Path().string()).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  ::pclose(pipe);
  EXPECT_EQ(output, "dat/1.txt: note: read as UTF-8 with byte-order mark, checked as the Shift-JIS it loads as\n");
}

}  // namespace
}  // namespace vor::check
