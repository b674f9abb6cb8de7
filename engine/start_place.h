// Starting a story somewhere other than its top, for an author who wants to see one
// scene: at a label or at a line of the script file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vor {

// The table index the first step starts from for `place`: a label ("@name", or the
// name alone), the first line that holds it, as a "#Goto" from above the first line
// would find it; or a line number of the script file, from 1. Raises Error with a
// one-line message (English, as the command line speaks) for a label the script lacks
// or a line it does not have. `table` holds `lineCount` lines with the "#End" sentinel.
std::int32_t FindStartPlace(std::span<const std::string> table, std::int32_t lineCount, std::string_view place);

// The picture and the music the story has at `index` when it is read from the top:
// the arguments of the last "#Cg" and the last "#Midi" above it in the file; empty
// when there is none.
struct MediaAtLine {
  std::string picture;
  std::string music;
  bool hasPicture = false;
  bool hasMusic = false;
};
MediaAtLine MediaBefore(std::span<const std::string> table, std::int32_t index);

// Puts the engine's story at `index` (from FindStartPlace) with the picture and the
// music MediaBefore finds, so that the next step runs from there.
void StartAt(std::int32_t index);

}  // namespace vor
