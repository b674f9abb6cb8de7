// The story's branch structure in Graphviz DOT: the start and the labels as nodes,
// jumps and choices as edges, and the fall from one labelled part into the next.
#pragma once

#include <string>

#include "check/story_model.h"

namespace vor::check {

std::string StoryGraph(const Story& story);

}  // namespace vor::check
