/*
 * Rules for script lines: splitting loaded text into lines, the stored form of a line, command
 * words, choice lines and the label search.
 */
#include "engine/line_rules.h"

#include "common/errors.h"
#include "engine/story_engine.h"

namespace vor {
namespace {

constexpr char kCtrlZ = 0x1A;

struct CommandName {
  const char* word;
  CommandWord command;
};

constexpr CommandName kCommands[] = {
    {"#End", CommandWord::End},   {"#Stop", CommandWord::Stop}, {"#Cg", CommandWord::Cg},
    {"#Midi", CommandWord::Midi}, {"#Wave", CommandWord::Wave}, {"#Goto", CommandWord::Goto},
};

}  // namespace

std::vector<std::string> SplitScriptLines(const std::string& data) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  // A Ctrl-Z that starts a line ends the text, while one inside a line stays, and every carriage
  // return is dropped. Text "a\nb" gives two lines and "a\n" gives one. At most kScriptCapacity +
  // 1 lines come back.
  while (i < data.size() && data[i] != kCtrlZ) {
    std::size_t end = data.find('\n', i);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(i, end - i);
    std::erase(line, '\r');
    i = end + 1;
    lines.push_back(std::move(line));
    if (lines.size() > static_cast<std::size_t>(kScriptCapacity)) break;
  }
  return lines;
}

std::string StoredScriptLine(const std::string& fileLine, TokenArray& pieces, TokenArray& tokens) {
  // Only the text before the first "//" is kept. Because the split fills at most 16 pieces, a line
  // with more than 15 separators raises the range error.
  SplitString(fileLine, "//", pieces);
  std::string stored = std::move(pieces[0]);
  NormalizeAndSplit(stored, tokens);
  if (HasAtSignAt(tokens[0], 1)) stored = tokens[0];
  return stored;
}

CommandWord CommandOf(const std::string& line, TokenArray& tokens) {
  for (const CommandName& name : kCommands)
    if (FirstTokenIs(line, name.word, tokens)) return name.command;
  return CommandWord::None;
}

bool SplitChoiceLine(std::string_view line, TokenArray& pieces) {
  SplitString(line, "@", pieces);
  // A line is a choice only when both the caption and the text after the first @ are non-empty.
  return !pieces[0].empty() && !pieces[1].empty();
}

std::string ChoiceTargetLabel(const std::string& targetPiece) {
  TokenArray words;
  NormalizeAndSplit(targetPiece, words);
  return "@" + words[0];
}

std::optional<std::int32_t> FindJumpTarget(std::span<const std::string> table, std::int32_t lineCount,
                                           std::int32_t from, std::string_view label) {
  // The line the search starts from is never looked at.
  for (std::int32_t i = from + 1; i <= lineCount - 1; ++i)
    if (At(table, i) == label) return i;
  for (std::int32_t i = 0; i <= from - 1; ++i)
    if (At(table, i) == label) return i;
  return std::nullopt;
}

}  // namespace vor
