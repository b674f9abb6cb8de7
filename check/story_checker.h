// The story checker: every fault of "dat\1.txt" that the player would only show when
// a reader clicks into it, found by the engine's own loader and line rules.
#pragma once

#include "check/findings.h"
#include "engine/script_encoding.h"

namespace vor::check {

struct CheckReport {
  Findings findings;
  bool readable = false;
  ScriptEncoding encoding = ScriptEncoding::ShiftJis;  // when readable
  // 0 without errors, 1 with errors, 2 when the story cannot be read at all.
  int ExitCode() const;
};

// Checks the story in the working directory.
CheckReport CheckStory();

// The story's file name in findings.
inline constexpr const char* kStoryDisplayName = "dat/1.txt";

}  // namespace vor::check
