// The story checker: every fault of "dat\1.txt" that the player would only show when
// a reader clicks into it, found by the engine's own loader and line rules.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "check/findings.h"
#include "engine/script_encoding.h"

namespace vor::check {

// What a check went through, for the line that says nothing was found.
struct CheckCounts {
  std::size_t lines = 0;
  std::size_t labels = 0;
  std::size_t choices = 0;
  std::size_t mediaFiles = 0;
};

struct CheckReport {
  Findings findings;
  bool readable = false;
  ScriptEncoding encoding = ScriptEncoding::ShiftJis;  // when readable
  // Where the story file was found, relative to the story's folder, as the file
  // system spells it ("dat/1.txt" when it was not found).
  std::string storyPath = "dat/1.txt";
  CheckCounts counts;
  // Every file the check read or looked for, relative to the story's folder: the
  // script, the media it names, and the folders whose names it resolved.
  std::vector<std::string> files;
  // 0 without errors, 1 with errors, 2 when the story cannot be read at all.
  int ExitCode() const;
};

// Checks the story in the working directory.
CheckReport CheckStory();

// "no findings in 12 lines, 3 labels, 2 choices and 4 media files"
std::string NothingFound(const CheckCounts& counts);

// The story's file name in findings.
inline constexpr const char* kStoryDisplayName = "dat/1.txt";

}  // namespace vor::check
