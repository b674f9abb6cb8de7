// Before the window: the story that the command line names, or that the reader picks
// in the folder chooser, is entered, so that its files and slot files are where the
// story expects them. Without either, the player stays where it was started.
#pragma once

#include <optional>

#include "app/command_line.h"

namespace vor {

// The exit status when the program ends here, without a window; empty to go on and
// play. Messages go through the application (App()), captioned "v_or".
std::optional<int> OpenStory(const CommandLine& command);

}  // namespace vor
