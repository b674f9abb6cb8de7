// The story's branch structure in Graphviz DOT: the start, the labels and the end as
// nodes, jumps and choices as edges, and the fall from one labelled part into the next;
// labels no path reaches are grey, labels defined more than once and parts that hold an
// endless loop are marked, and a legend explains the marks.
#pragma once

#include <string>

#include "check/story_model.h"

namespace vor::check {

std::string StoryGraph(const Story& story);

}  // namespace vor::check
