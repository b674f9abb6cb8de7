// The player's command line: `v_or [--choose] [--watch] [--at PLACE] [STORY]`,
// `--help`, `--version`. Read
// before the toolkit starts, so that the answers need no display.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vor {

struct CommandLine {
  enum class Action { Play, Help, Version, Invalid };
  Action action = Action::Play;
  std::optional<std::string> story;  // as given: a story folder, its dat folder or its script
  bool choose = false;               // without a story, ask for one with the folder chooser
  bool watch = false;                // reload the script and media when they change on disk
  std::optional<std::string> at;     // a label or a script line to start at
  std::string error;                 // one line, when invalid
};

// `arguments` without the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text --help prints.
std::string UsageText();

}  // namespace vor
