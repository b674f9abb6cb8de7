// The rules by which the engine reads a script line, as small pure functions: the
// loader, the interpreter and the choice menu apply them to the engine's table, and
// the story checker applies the same ones to a story it only looks at.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/shift_jis_text.h"

namespace vor {

// The file's lines as the loader reads them: LF or CR LF ends a line, a lone CR is
// dropped (joining its neighbours), and a Ctrl-Z where a line would begin ends the
// file. Line i of the result is line i + 1 of the file counted by its LFs. Stops one
// line past the table's capacity: a script that long cannot load anyway.
std::vector<std::string> SplitScriptLines(const std::string& data);

// One file line as the script table stores it: without its comment, and a label line
// reduced to the label. `pieces` and `tokens` are scratch space. Raises the range error
// for a 17th piece at "//" or a 17th token.
std::string StoredScriptLine(const std::string& fileLine, TokenArray& pieces, TokenArray& tokens);

// The commands in the order the interpreter tests their words.
enum class CommandWord { None, End, Stop, Cg, Midi, Wave, Goto };

// Which command `line` holds, ignoring case; `tokens` is left holding the line's
// tokens, the argument in slot 1.
CommandWord CommandOf(const std::string& line, TokenArray& tokens);

// Splits `line` at "@" into `pieces` and tells whether it is a choice line: caption
// (piece 0) and target (piece 1) both non-empty. Raises the range error for a 17th
// piece, that is 16 or more "@".
bool SplitChoiceLine(std::string_view line, TokenArray& pieces);

// The label a choice's target piece names: "@" followed by its first word.
std::string ChoiceTargetLabel(const std::string& targetPiece);

// The line a jump from `from` to `label` lands on: the first entry equal to `label`
// below `from` up to `lineCount` - 1, then from the top up to `from` - 1; empty when
// none matches. `table` is the whole script table; indices are checked against it.
std::optional<std::int32_t> FindJumpTarget(std::span<const std::string> table, std::int32_t lineCount,
                                           std::int32_t from, std::string_view label);

}  // namespace vor
