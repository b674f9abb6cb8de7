// Where the story can go: the interpreter's steps simulated over the script table
// without running a single command. A step starts at a position, skips blank and label
// lines, executes one line and leaves the next position(s): one after a command (taken
// by the tick), one after a text line (taken by a click), one per choice after a menu.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "check/story_model.h"

namespace vor::check {

// A cycle of automatic steps: no text line, menu, "#Stop" or "#End" on it.
struct EndlessLoop {
  std::int32_t reportAt = 0;  // the jump that closes it
  std::int32_t first = 0;     // lowest and highest executed entries
  std::int32_t last = 0;
};

struct Flow {
  std::vector<bool> reached;                     // per entry
  std::map<std::int32_t, std::size_t> fullPage;  // text entry -> largest page (bytes) it makes
  std::vector<EndlessLoop> loops;
};

Flow AnalyseFlow(const Story& story);

}  // namespace vor::check
