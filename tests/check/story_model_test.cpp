#include "check/story_model.h"

#include <gtest/gtest.h>

#include "engine/line_rules.h"

namespace vor::check {
namespace {

// The checker answers label searches from an index; the answers must be the engine's
// from every line, for labels above, below, on the line itself, twice and missing.
TEST(StoryModel, LabelSearchAgreesWithTheEngineFromEveryLine) {
  const std::vector<std::string> table{"@a", "x", "@b", "#Goto @a", "@a", "Go@b", "@", "@c", "#End"};
  const Story story(table, 4, 7);
  for (const char* label : {"@a", "@b", "@c", "@", "@none", "a"})
    for (std::int32_t from = 0; from < story.LineCount(); ++from)
      EXPECT_EQ(story.FindTarget(from, label), FindJumpTarget(table, story.LineCount(), from, label))
          << label << " from " << from;
}

}  // namespace
}  // namespace vor::check
