/*
 * Tests that DetectScriptEncoding tells Shift-JIS from UTF-8 on bytes that are valid in both. It
 * uses a fixed case table, then a corpus of Japanese lines gathered from the machine's gettext
 * catalogues and gzip-compressed manual pages, plus generated half-width katakana lines. Each
 * corpus line is held as UTF-8, converted with Utf8ToSjis, and both forms are passed to the
 * detector; lines with no Shift-JIS form, or that read the same in both, are left out. The last
 * test checks that such katakana pass through loading, display and a save slot unchanged.
 */
#include "engine/script_encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "common/code_page.h"
#include "tests/support/engine_fixture.h"

namespace vor::test {
namespace {

// Converts test text written as UTF-8 in the source into Shift-JIS; value() throws
// std::bad_optional_access when a character has no Shift-JIS form, so a case with such a character
// fails at setup rather than testing the wrong bytes.
std::string Sjis(const std::string& utf8) { return Utf8ToSjis(utf8).value(); }

// Bytes that are both Shift-JIS and well-formed UTF-8 are read as what they most
// plausibly are.
TEST(ScriptEncoding, AmbiguousBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    ScriptEncoding encoding;
  } cases[] = {
      {"half-width katakana that pair as a two-byte character", Sjis("ﾜｰ!"), ScriptEncoding::ShiftJis},
      {"half-width katakana read as Greek", Sjis("ﾎｻ"), ScriptEncoding::ShiftJis},
      {"half-width katakana read as Cyrillic", Sjis("ﾐｽ"), ScriptEncoding::ShiftJis},
      {"half-width katakana read as Latin", Sjis("ﾃｽ"), ScriptEncoding::ShiftJis},
      {"kanji and half-width katakana read as a Chinese character", Sjis("扈ｿ"), ScriptEncoding::ShiftJis},
      {"the same in a line of text", Sjis("#Cg a.bmp\r\n扈ｿ ﾐｽ ﾜｰ!\r\n"), ScriptEncoding::ShiftJis},
      {"UTF-8 kana", "あ", ScriptEncoding::Utf8},
      {"UTF-8 kanji that are Shift-JIS too", "成功", ScriptEncoding::Utf8},
      {"UTF-8 wave dash", "〜", ScriptEncoding::Utf8},
      {"UTF-8 half-width katakana", "ﾜｰ!", ScriptEncoding::Utf8},
      {"UTF-8 accent that is no Shift-JIS", "10×11", ScriptEncoding::Utf8},
      {"UTF-8 accent with Japanese", "Café 日本", ScriptEncoding::Utf8},
  };
  // The case name goes into the failure message, so a single run reports every mismatched case.
  for (const Case& c : cases) EXPECT_EQ(DetectScriptEncoding(c.bytes), c.encoding) << c.name;
}

// The translations of a gettext catalogue, one string per line of text.
std::vector<std::string> CatalogueLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string mo((std::istreambuf_iterator<char>(in)), {});
  // Reads a little-endian 32-bit word at a byte offset; for example, bytes 01 02 03 04 give
  // 0x04030201. Past the end, or with fewer than 4 bytes left, it yields 0, so a cut-off header
  // gives a count of 0 and no lines.
  const auto word = [&mo](std::size_t at) -> std::uint32_t {
    if (at > mo.size() || mo.size() - at < 4) return 0;
    std::uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = v << 8 | static_cast<unsigned char>(mo[at + static_cast<std::size_t>(b)]);
    return v;
  };
  std::vector<std::string> lines;
  // The gettext magic number must read in little-endian order; any other file, including a
  // catalogue written big-endian, gives no lines.
  if (word(0) != 0x950412DE) return lines;
  // Offset 8 holds the string count and offset 16 the start of the translation table, whose
  // entries are 8 bytes each: a length, then an offset.
  const std::uint32_t count = word(8), table = word(16);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t length = word(table + 8 * static_cast<std::size_t>(i));
    const std::size_t offset = word(table + 8 * static_cast<std::size_t>(i) + 4);
    // An entry pointing past the end of the file stops the reading, which drops that entry and
    // every later one.
    if (offset > mo.size() || mo.size() - offset < length) break;
    std::string text = mo.substr(offset, length);
    // Splits at newlines and at the NUL between plural forms. The bound is <=, so text ending in a
    // separator yields a last empty line and empty text yields one empty line; HasJapanese drops
    // these later. For example, "a\nb\0c" gives a, b and c.
    for (std::size_t begin = 0; begin <= text.size();) {
      // The explicit length 2 keeps the NUL in the set; built from the literal alone, the string
      // would end before it.
      std::size_t end = text.find_first_of(std::string("\n\0", 2), begin);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(begin, end - begin));
      begin = end + 1;
    }
  }
  return lines;
}

std::vector<std::string> ManualPageLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  // gzip writes the decompressed page into the pipe with its errors discarded, so a file it cannot
  // read simply gives no text.
  FILE* pipe = ::popen(("gzip -dc '" + path.string() + "' 2>/dev/null").c_str(), "r");
  if (!pipe) return lines;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  ::pclose(pipe);
  // Unlike CatalogueLines, the bound here is <, so a final newline gives no trailing empty line.
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

// Kana or kanji: a line of Japanese, not one of the catalogue's English leftovers.
bool HasJapanese(const std::string& utf8) {
  // Tests each position as a possible three-byte UTF-8 lead. 0xE3 followed by 0x81–0x83 starts
  // U+3040–U+30FF (hiragana and katakana), and leads 0xE4–0xE9 start U+4000–U+9FFF, which holds
  // the main CJK ideograph block. Continuation bytes are 0x80–0xBF, so they never match a lead;
  // the bound keeps i+1 and i+2 in range.
  for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(utf8[i]), b1 = static_cast<unsigned char>(utf8[i + 1]);
    if ((b0 == 0xE3 && b1 >= 0x81 && b1 <= 0x83) || (b0 >= 0xE4 && b0 <= 0xE9)) return true;
  }
  return false;
}

// Half-width katakana mixed with ASCII, the kind of line that comes closest to UTF-8.
std::vector<std::string> HalfWidthLines() {
  // The fixed seed makes the 20000 lines the same on every run.
  std::mt19937 random(23);
  std::vector<std::string> lines;
  for (int n = 0; n < 20000; ++n) {
    std::string line;
    const int length = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < length; ++k) {
      // About seven characters in ten are katakana; the rest are printable ASCII from 0x20 to
      // 0x7E.
      if (random() % 10 < 7) {
        // U+FF61–U+FF9F is the half-width katakana block. All of it lies in U+F000–U+FFFF, so the
        // three-byte UTF-8 lead is always 0xEF; for example, U+FF61 becomes EF BD A1.
        const char32_t kana = 0xFF61 + random() % 63;
        line += static_cast<char>(0xEF);
        line += static_cast<char>(0x80 | ((kana >> 6) & 0x3F));
        line += static_cast<char>(0x80 | (kana & 0x3F));
      } else {
        line += static_cast<char>(0x20 + random() % 95);
      }
    }
    lines.push_back(line);
  }
  return lines;
}

// Japanese from the machine's own translation catalogues and manual pages, and
// generated half-width katakana lines: in Shift-JIS none reads as UTF-8, in UTF-8 all
// do, line by line.
TEST(ScriptEncoding, JapaneseCorpusReadsAsWritten) {
  std::vector<std::string> corpus;
  std::error_code error;
  for (const auto& [folder, read] : {std::pair{"/usr/share/locale/ja/LC_MESSAGES", &CatalogueLines},
                                     std::pair{"/usr/share/man/ja", &ManualPageLines}}) {
    // The error_code form makes a missing folder end its walk without throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_regular_file()) continue;
      const std::string name = it->path().string();
      if (read == &CatalogueLines ? !name.ends_with(".mo") : !name.ends_with(".gz")) continue;
      for (std::string& line : read(it->path()))
        if (HasJapanese(line)) corpus.push_back(std::move(line));
    }
  }
  // The threshold counts only lines found on the machine, because the generated lines are added
  // after it.
  if (corpus.size() < 1000) GTEST_SKIP() << "no Japanese catalogues or manual pages on this machine";
  for (std::string& line : HalfWidthLines()) corpus.push_back(std::move(line));

  std::size_t tried = 0, takenForUtf8 = 0, takenForShiftJis = 0;
  for (const std::string& utf8 : corpus) {
    const std::optional<std::string> sjis = Utf8ToSjis(utf8);
    // ASCII alone is the same in both.
    if (!sjis || *sjis == utf8 || !IsWellFormedUtf8(utf8)) continue;
    ++tried;
    // Through short-circuit evaluation, the counter rises only on a misreading. Only the first
    // five misreadings get their own failure, while the totals below count them all.
    if (DetectScriptEncoding(*sjis) != ScriptEncoding::ShiftJis && ++takenForUtf8 <= 5)
      ADD_FAILURE() << "Shift-JIS read as UTF-8: " << utf8;
    if (DetectScriptEncoding(utf8) != ScriptEncoding::Utf8 && ++takenForShiftJis <= 5)
      ADD_FAILURE() << "UTF-8 read as Shift-JIS: " << utf8;
  }
  EXPECT_EQ(takenForUtf8, 0u) << "of " << tried;
  EXPECT_EQ(takenForShiftJis, 0u) << "of " << tried;
  // The number of lines tried is written to the test's XML report.
  RecordProperty("lines", static_cast<int>(tried));
}

using ScriptEncodingStoryTest = EngineTest;

// Half-width katakana that happen to look like UTF-8 reach the page byte for byte.
TEST_F(ScriptEncodingStoryTest, HalfWidthKatakanaPlayAsWritten) {
  // Two Shift-JIS lines of half-width katakana, each brought onto the page by one AdvanceScript
  // call.
  dir.Write("dat/1.txt", Sjis("ﾜｰ!\r\nﾎｻ\r\n"));
  ASSERT_TRUE(LoadScript(kScriptFileName));
  AdvanceScript();
  AdvanceScript();
  // No message box was raised while loading or showing them.
  EXPECT_EQ(app.messages, 0);
  EXPECT_EQ(messageLabel.caption, "\xDC\xB0!\r\n\xCE\xBB\r\n");
  SaveToSlot(0);
  // Ten bytes from offset 4 of the slot: the byte 0x09, which matches the 9 bytes of the caption,
  // then the caption exactly as shown.
  EXPECT_EQ(dir.Read("save0.dat").substr(4, 10), "\x09\xDC\xB0!\r\n\xCE\xBB\r\n");
}

}  // namespace
}  // namespace vor::test
