/*
 * Tests the script loader. LoadScript reads dat/1.txt from the fixture's folder into
 * Engine.ScriptLines, with Engine.LineCount entries ending in a "#End" entry. Along the way it
 * drops CRs and comments, cuts labels to their first token and converts UTF-8 scripts to
 * Shift-JIS. The file also checks the token splitter, the table's size limits (which keep the
 * previous script when exceeded), the errors for missing and unreadable files, and the listing of
 * characters Shift-JIS cannot hold.
 */
#include <gtest/gtest.h>

#include "engine/script_encoding.h"
#include "common/errors.h"
#include "tests/support/engine_fixture.h"

namespace vor::test {
namespace {

class ScriptLoaderTest : public EngineTest {
 protected:
  // Loads raw file bytes and returns the stored entries, the sentinel included.
  std::vector<std::string> Load(const std::string& bytes) {
    dir.Write("dat/1.txt", bytes);
    EXPECT_TRUE(LoadScript(kScriptFileName));
    return std::vector<std::string>(Engine.ScriptLines.begin(), Engine.ScriptLines.begin() + Engine.LineCount);
  }
};

TEST_F(ScriptLoaderTest, LineEndsCommentsAndLabels) {
  using Lines = std::vector<std::string>;
  // Each case gives the raw file and the full stored table. \x81\x40 is the full-width space,
  // which counts as a blank before a label; a line whose first token is not an @ label keeps its
  // text. The last case has 30 slashes, which is 15 comment markers.
  struct Case {
    const char* name;
    std::string file;
    Lines stored;
  } cases[] = {
      {"LF", "a\nb\n", {"a", "b", "#End"}},
      {"CR LF, no extra line at the end", "a\r\nb\r\n", {"a", "b", "#End"}},
      {"lone CR is dropped", "x\ry\r\n", {"xy", "#End"}},
      {"last line without line end", "a\r\nb", {"a", "b", "#End"}},
      {"empty file", "", {"#End"}},
      {"Ctrl-Z where a line begins ends the file", "a\r\n\x1A" "b\r\n", {"a", "#End"}},
      {"Ctrl-Z inside a line is kept", "a\x1A" "b\r\n", {"a\x1A" "b", "#End"}},
      {"comment anywhere", "Hello // world\r\n", {"Hello ", "#End"}},
      {"comment-only line is blank", "// only a comment\r\n", {"", "#End"}},
      {"spaces only are kept", "   \r\n", {"   ", "#End"}},
      {"label reduced to its first token", "  \t\x81\x40@start next words // c\r\n", {"@start", "#End"}},
      {"label keeps only its first token", "@a @b\r\n", {"@a", "#End"}},
      {"command keeps trailing spaces", "#Cg room.bmp   // background\r\n", {"#Cg room.bmp   ", "#End"}},
      {"@ inside a double-byte character is no label", "\x81\x40\r\n", {"\x81\x40", "#End"}},
      {"15 comment markers", "a" + std::string(30, '/') + "\r\n", {"a", "#End"}},
  };
  // One named EXPECT per case, so every mismatch is reported rather than just the first.
  for (const Case& c : cases) EXPECT_EQ(Load(c.file), c.stored) << c.name;
}

TEST_F(ScriptLoaderTest, WorkedExample) {
  // Comments go but the spaces before them stay. The indented label with a comment becomes just
  // "@out", "Leave@out" keeps its whole text since @ does not start it, and the blank line stays
  // as an empty entry.
  const auto stored = Load(
      "@start\r\n#Cg room.bmp   // background\r\nIt is raining.\r\n\r\nLeave@out\r\nStay@in\r\n  @out  // leave\r\n"
      "#Goto @start\r\n");
  EXPECT_EQ(stored, (std::vector<std::string>{"@start", "#Cg room.bmp   ", "It is raining.", "", "Leave@out",
                                              "Stay@in", "@out", "#Goto @start", "#End"}));
  // Loading puts the reader at the first entry.
  EXPECT_EQ(Engine.CurrentLine, 0);
}

TEST_F(ScriptLoaderTest, TokensSplitAtSpacesTabsAndFullWidthSpaces) {
  TokenArray tokens;
  // A tab, a full-width space or a run of spaces separates tokens, and the command name matches in
  // any letter case.
  for (const std::string& line : std::vector<std::string>{"#cg\tpic.bmp", "#Cg\x81\x40pic.bmp", "  #CG   pic.bmp  extra "}) {
    EXPECT_TRUE(FirstTokenIs(line, "#Cg", tokens)) << line;
    EXPECT_EQ(tokens[1], "pic.bmp") << line;
  }
  // An empty line still yields an empty first token.
  NormalizeAndSplit("", tokens);
  EXPECT_EQ(tokens[0], "");
  NormalizeAndSplit("a\x01 b", tokens);  // control characters stay inside their tokens
  EXPECT_EQ(tokens[0], "a\x01");
}

// Builds count space-separated words; for example, Words(3) is "w0 w1 w2".
std::string Words(int count) {
  std::string line;
  for (int i = 0; i < count; ++i) line += (i ? " w" : "w") + std::to_string(i);
  return line;
}

TEST_F(ScriptLoaderTest, LimitsOfTheTable) {
  // The largest accepted sizes: 16 tokens on a line, 9999 lines plus the "#End" entry, and 15
  // comment markers on a line.
  EXPECT_EQ(Load(Words(16) + "\r\n").size(), 2u);
  EXPECT_EQ(Load(std::string(9999, '\n')).size(), 10000u);
  EXPECT_EQ(Load("x" + std::string(15 * 2, '/') + "\r\n").size(), 2u);
}

TEST_F(ScriptLoaderTest, ScriptBeyondALimitKeepsThePreviousScript) {
  Load("first\r\nsecond\r\n");
  Engine.CurrentLine = 1;
  // One past each limit: 17 tokens, 10000 lines and 16 markers. Each file begins with "other", so
  // a partly replaced table would show in entry 0.
  for (const std::string& bad : {Words(17) + "\r\n", std::string(10000, '\n'), "x" + std::string(16 * 2, '/')}) {
    dir.Write("dat/1.txt", "other\r\n" + bad);
    // The loader throws RangeError, and the old table, its count of 3 including "#End", and the
    // reader's line all stay.
    EXPECT_THROW(LoadScript(kScriptFileName), RangeError);
    EXPECT_EQ(Engine.ScriptLines[0], "first");
    EXPECT_EQ(Engine.LineCount, 3);
    EXPECT_EQ(Engine.CurrentLine, 1);
  }
}

TEST_F(ScriptLoaderTest, MissingScriptAsksForTheBoxAndTermination) {
  Engine.CurrentLine = 5;
  // A missing file is not thrown as an error: LoadScript returns false after asking for a message
  // box and for the program to end, without moving the reader, and leaves the table empty.
  EXPECT_FALSE(LoadScript(kScriptFileName));
  EXPECT_EQ(app.lastMessage, "『dat\\1.txt』が見つかりません。終了します。");
  EXPECT_EQ(app.lastCaption, "ZQ");
  EXPECT_TRUE(app.terminateRequested);
  EXPECT_EQ(Engine.CurrentLine, 5);
  EXPECT_EQ(Engine.LineCount, 0);
}

TEST_F(ScriptLoaderTest, UnreadableScriptRaisesAccessDenied) {
  // Root is not stopped by permission bits, so the file would be read and nothing thrown.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  dir.Write("dat/1.txt", "a\r\n");
  std::filesystem::permissions(dir.Path() / "dat/1.txt", std::filesystem::perms::none);
  try {
    LoadScript(kScriptFileName);
    // Reached only if LoadScript threw nothing.
    FAIL();
  } catch (const InOutError& e) {
    // Any exception other than InOutError escapes the catch and fails the test.
    EXPECT_EQ(e.Code(), 5);
  }
}

TEST_F(ScriptLoaderTest, ScriptFoundWhateverTheLetterCase) {
  // The file exists only under upper-case names, while the request uses the lower-case path.
  dir.Write("DAT/1.TXT", "hello\r\n");
  EXPECT_TRUE(LoadScript(kScriptFileName));
  EXPECT_EQ(Engine.ScriptLines[0], "hello");
}

// The same story in Shift-JIS, UTF-8 and UTF-8 with a byte-order mark loads as the same
// Shift-JIS bytes; Shift-JIS and plain ASCII stay exactly as they are.
TEST_F(ScriptLoaderTest, UnicodeScriptsLoadAsShiftJis) {
  using Lines = std::vector<std::string>;
  const std::string bom = "\xEF\xBB\xBF";
  // The first three cases store identical bytes in Shift-JIS and in UTF-8. A lone CR is dropped
  // from UTF-8 as from Shift-JIS, and the byte-order mark is removed before the first line, so a
  // command after it still reads as a command. Plain ASCII is reported as Shift-JIS.
  struct Case {
    const char* name;
    std::string file;
    Lines stored;
    ScriptEncoding encoding;
  } cases[] = {
      {"Shift-JIS", "\x82\xa0\x82\xa2\r\n\x81\x40@start\r\n\x83\x5c@start\r\n",
       {"\x82\xa0\x82\xa2", "@start", "\x83\x5c@start", "#End"}, ScriptEncoding::ShiftJis},
      {"UTF-8", "あい\r\n　@start\r\nソ@start\r\n", {"\x82\xa0\x82\xa2", "@start", "\x83\x5c@start", "#End"},
       ScriptEncoding::Utf8},
      {"UTF-8 with LF and a lone CR", "あ\rい\n①\n", {"\x82\xa0\x82\xa2", "\x87\x40", "#End"}, ScriptEncoding::Utf8},
      {"UTF-8 with byte-order mark", bom + "あい\r\n", {"\x82\xa0\x82\xa2", "#End"},
       ScriptEncoding::Utf8WithByteOrderMark},
      {"byte-order mark before a command", bom + "#Cg a.bmp\r\n", {"#Cg a.bmp", "#End"},
       ScriptEncoding::Utf8WithByteOrderMark},
      {"wave dash as Linux input methods write it", "〜\r\n", {"\x81\x60", "#End"}, ScriptEncoding::Utf8},
      {"ASCII", "#Cg a.bmp\r\ntext\r\n", {"#Cg a.bmp", "text", "#End"}, ScriptEncoding::ShiftJis},
      {"Shift-JIS kanji with a high lead byte", "\xE0\x40\xEA\xA4\r\n", {"\xE0\x40\xEA\xA4", "#End"},
       ScriptEncoding::ShiftJis},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.file), c.stored) << c.name;
    // Detection is checked separately, since the stored bytes of different encodings can be the
    // same.
    EXPECT_EQ(DetectScriptEncoding(c.file), c.encoding) << c.name;
  }
}

// A character Shift-JIS cannot hold does not keep the story from playing: it shows as
// "〓", and the reading lists it with its line for a checker to report.
TEST_F(ScriptLoaderTest, CharacterShiftJisCannotHoldShowsAsStandIn) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string file;
    std::string lastLine;
    std::vector<ReplacedCharacter> replaced;
  } cases[] = {
      {"UTF-8", "あ\r\n\r\n値段は 5 € です\r\nい😀\r\n", "\x82\xa2\x81\xac", {{3, U'€'}, {4, U'😀'}}},
      {"UTF-8 with byte-order mark and a stray byte", bom + "あ\r\n\r\n値段は 5 € です\r\nい\xFF\r\n", "\x82\xa2\x81\xac",
       {{3, U'€'}, {4, 0xFFFD}}},
  };
  for (const Case& c : cases) {
    // Each unconvertible character is stored as the same two bytes, and the rest of its line is
    // converted as usual.
    EXPECT_EQ(Load(c.file), (std::vector<std::string>{"\x82\xa0", "", "\x92\x6c\x92\x69\x82\xcd 5 \x81\xac \x82\xc5\x82\xb7",
                                                      c.lastLine, "#End"}))
        << c.name;
    // No message box is raised, so the story still plays.
    EXPECT_EQ(app.messages, 0) << c.name;
    // ScriptAsShiftJis returns the list of replaced characters, each with its line, and their
    // count.
    const ScriptBytes script = ScriptAsShiftJis(c.file);
    EXPECT_EQ(script.replaced, c.replaced) << c.name;
    EXPECT_EQ(script.replacedCount, c.replaced.size()) << c.name;
  }
}

TEST(HasAtSignAt, OnlyASingleByteAtSign) {
  // Positions count from 1; a position past the end, as in the empty string, holds no @.
  EXPECT_TRUE(HasAtSignAt("@a", 1));
  EXPECT_FALSE(HasAtSignAt("", 1));
  EXPECT_FALSE(HasAtSignAt("a@", 1));
  EXPECT_TRUE(HasAtSignAt("a@", 2));
  // 0x40 is @ in ASCII, but here it follows a lead byte.
  EXPECT_FALSE(HasAtSignAt("\x81\x40", 2));  // the trail byte of a full-width space
  // Empty lines and labels are skippable; a line of one space is not.
  EXPECT_TRUE(IsSkippableLine(""));
  EXPECT_TRUE(IsSkippableLine("@x"));
  EXPECT_FALSE(IsSkippableLine(" "));
}

}  // namespace
}  // namespace vor::test
