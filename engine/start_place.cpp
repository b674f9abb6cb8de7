/*
 * Finds where a story should start, at a label or a 1-based file line, and puts the engine there.
 * FindStartPlace turns the place into a table index, and StartAt moves the current line to it.
 * StartAt then replays the picture and music that MediaBefore finds by scanning the lines above
 * that index. The "#End" sentinel counts in lineCount but is never a start place.
 */
#include "engine/start_place.h"

#include <algorithm>

#include "common/errors.h"
#include "engine/line_rules.h"
#include "engine/story_engine.h"
#include "engine/picture_view.h"

namespace vor {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::int32_t FindStartPlace(std::span<const std::string> table, std::int32_t lineCount, std::string_view place) {
  // lineCount must include the sentinel and fit inside the table.
  if (lineCount < 1 || static_cast<std::size_t>(lineCount) > table.size()) throw RangeError();
  // The sentinel is no line of the file.
  const std::int32_t fileLines = lineCount - 1;
  if (AllDigits(place)) {
    const std::string digits(place.substr(0, std::min<std::size_t>(place.size(), 9)));
    // More than nine digits is refused outright, so stol never sees a number too large for it;
    // "12" gives index 11.
    const long line = place.size() > 9 ? -1 : std::stol(digits);
    if (line < 1 || line > fileLines)
      throw Error("no line " + std::string(place) + " in the script, which has " + std::to_string(fileLines) +
                  (fileLines == 1 ? " line" : " lines"));
    return static_cast<std::int32_t>(line - 1);
  }
  // "intro" and "@intro" both look for a line that is exactly "@intro"; the first such line wins.
  const std::string label = place.starts_with("@") ? std::string(place) : "@" + std::string(place);
  for (std::int32_t i = 0; i < fileLines; ++i)
    if (At(table, i) == label) return i;
  throw Error("no label " + label + " in the script");
}

MediaAtLine MediaBefore(std::span<const std::string> table, std::int32_t index) {
  MediaAtLine media;
  TokenArray tokens;
  // Every "#Cg" or "#Midi" above index overwrites the last one found, so the result is the last of
  // each kind.
  for (std::int32_t i = 0; i < index; ++i) {
    switch (CommandOf(At(table, i), tokens)) {
      case CommandWord::Cg:
        media.picture = tokens[1];
        media.hasPicture = true;
        break;
      case CommandWord::Midi:
        media.music = tokens[1];
        media.hasMusic = true;
        break;
      default:
        break;
    }
  }
  return media;
}

void StartAt(std::int32_t index) {
  if (index < 0 || index >= Engine.LineCount) throw RangeError();
  Engine.CurrentLine = index;
  // Music is started before the picture is shown, and each is recorded as the engine's current
  // one.
  const MediaAtLine media = MediaBefore(Engine.ScriptLines, index);
  if (media.hasMusic) {
    PlayMusicFile(media.music);
    Engine.CurrentMidi = media.music;
  }
  if (media.hasPicture) {
    ShowCg(media.picture);
    Engine.CurrentCg = media.picture;
  }
}

}  // namespace vor
