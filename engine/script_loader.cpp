// Reading the script file into the script table, and the line tools the interpreter
// and the choice menu take lines apart with.
#include <string>
#include <vector>

#include "engine/application.h"
#include "common/errors.h"
#include "engine/line_rules.h"
#include "engine/script_encoding.h"
#include "engine/story_engine.h"
#include "common/file_names.h"

namespace vor {
namespace {

// Bytes at or below 0x20 (space and control characters) are trimmed; Shift JIS trail bytes are
// never that low, so trimming cannot cut a double-byte character in half.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

std::vector<std::string> ReadScriptTable(const std::string& fileName) {
  const std::string data = ReadScriptFile(fileName).shiftJis;
  const std::vector<std::string> fileLines = SplitScriptLines(data);
  std::vector<std::string> stored;
  stored.reserve(fileLines.size() + 1);
  TokenArray pieces, tokens;
  for (const std::string& line : fileLines) {
    // Each file line adds one stored entry, so the count so far plus one is the 1-based file
    // number of the line now being read.
    const int fileLine = static_cast<int>(stored.size()) + 1;
    // One slot stays free for the "#End" sentinel: with a capacity of 5, four file lines fit and
    // the fifth throws.
    if (stored.size() + 1 >= static_cast<std::size_t>(kScriptCapacity)) throw ScriptLineError(fileLine);
    try {
      stored.push_back(StoredScriptLine(line, pieces, tokens));
    } catch (const RangeError&) {
      // The range error of a line StoredScriptLine cannot hold is raised again with that line's
      // number in the file.
      throw ScriptLineError(fileLine);
    }
  }
  stored.push_back("#End");
  return stored;
}

void InstallScript(std::vector<std::string> table) {
  if (table.empty() || table.size() > static_cast<std::size_t>(kScriptCapacity)) throw RangeError();
  for (std::size_t i = 0; i < table.size(); ++i) Engine.ScriptLines[i] = std::move(table[i]);
  Engine.CurrentLine = 0;
  Engine.PageStartLine = 0;
  // Moving the strings out leaves the vector's size unchanged, so this is still the table's
  // length, sentinel included.
  Engine.LineCount = static_cast<std::int32_t>(table.size());
}

void ReportMissingScript() {
  App().ShowMessage("『dat\\1.txt』が見つかりません。終了します。", "ZQ");
  App().Terminate();
}

bool LoadScript(const std::string& fileName) {
  if (!FileExists(fileName)) {
    ReportMissingScript();
    return false;
  }
  // ReadScriptTable throws before InstallScript runs, so a script that fails to read leaves the
  // engine's table as it was.
  InstallScript(ReadScriptTable(fileName));
  return true;
}

void NormalizeAndSplit(const std::string& line, TokenArray& tokens) {
  // Full-width spaces and tabs become spaces and every run of spaces shrinks to one,
  // in one pass over whole characters.
  std::string text;
  text.reserve(line.size());
  const auto appendSpace = [&text] {
    if (text.empty() || text.back() != ' ') text += ' ';
  };
  // For example, a full-width space, then "#Cg", a tab, a space and "pic" becomes " #Cg pic";
  // trimming leaves "#Cg pic", which splits into "#Cg" and "pic".
  for (std::size_t i = 0; i < line.size();) {
    const unsigned char byte = static_cast<unsigned char>(line[i]);
    if (IsLeadByte(byte) && i + 1 < line.size()) {
      if (byte == 0x81 && line[i + 1] == 0x40)
        appendSpace();
      else
        text.append(line, i, 2);
      i += 2;
    } else {
      if (byte == ' ' || byte == '\t')
        appendSpace();
      else
        text += static_cast<char>(byte);
      ++i;
    }
  }
  // The leading space a full-width space or tab can leave is cut here, as is any trailing one.
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsTrimmed(text[begin])) ++begin;
  while (end > begin && IsTrimmed(text[end - 1])) --end;
  SplitString(std::string_view(text).substr(begin, end - begin), " ", tokens);
}

bool FirstTokenIs(const std::string& line, std::string_view word, TokenArray& tokens) {
  NormalizeAndSplit(line, tokens);
  return EqualsIgnoringCase(tokens[0], word);
}

bool HasAtSignAt(std::string_view text, int position) {
  if (position < 1) return false;
  // Positions count bytes; a position that falls on the trail byte of a double-byte character is
  // never reached as a character start, so it gives false.
  const std::size_t target = static_cast<std::size_t>(position - 1);
  // Walk whole characters, so that the trail byte of a double-byte character is never
  // taken for "@".
  for (std::size_t i = 0; i <= target && i < text.size();) {
    if (i == target) return text[i] == '@';
    i += IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return false;
}

// Blank lines and lines whose first character is "@" are the ones a step passes over.
bool IsSkippableLine(std::string_view line) { return line.empty() || HasAtSignAt(line, 1); }

}  // namespace vor
