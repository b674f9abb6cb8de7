/*
 * Tests two checker tools on small stories and save records: StoryGraph, which writes a story as
 * Graphviz dot text with the start, labels and end as nodes and jumps and choices as edges, and
 * DumpSlot, which prints a save record's fields and collects findings for values that would not
 * load. Each graph test writes dat/1.txt into a temporary folder, loads it with LoadStory and
 * searches the dot text for expected fragments, so the order of nodes and edges is not tested.
 */
#include <gtest/gtest.h>

#include "check/slot_dump.h"
#include "check/story_graph.h"
#include "check/story_model.h"
#include "engine/save_record.h"
#include "tests/support/temp_dir.h"

namespace vor::check {
namespace {

TEST(StoryGraph, StartAndLabelsAreNodesJumpsAndChoicesEdges) {
  test::TempDir dir;
  dir.Write("dat/1.txt", "Hello\r\n\x96\x6B\x82\xD6@north\r\nStay@start\r\n@north\r\n#Goto @start\r\n@start\r\nBye\r\n");
  const LoadedStory loaded = LoadStory();
  ASSERT_TRUE(loaded.story);
  const std::string dot = StoryGraph(*loaded.story);
  for (const char* part : {"start [label=\"start\\nline 1\"", "L3 [label=\"@north\\nline 4\"]", "L5 [label=\"@start\\nline 6\"]",
                           "start -> L3 [label=\"北へ\"]", "start -> L5 [label=\"Stay\"]",
                           "L3 -> L5 [label=\"#Goto\", style=bold]"})
    EXPECT_NE(dot.find(part), std::string::npos) << part << "\n" << dot;
  // Neither the menu nor the "#Goto" lets the story fall into the next label; the
  // last line runs on into the end.
  EXPECT_EQ(dot.find("-> L3 [style=dashed"), std::string::npos) << dot;
  EXPECT_EQ(dot.find("-> L5 [style=dashed"), std::string::npos) << dot;
  // Dashed edges mark running on into what follows; here only the last label does, into end.
  EXPECT_NE(dot.find("L5 -> end [style=dashed]"), std::string::npos) << dot;
}

TEST(StoryGraph, MarksUnreachedAndTwiceDefinedLabelsEndlessLoopsAndTheEnd) {
  test::TempDir dir;
  dir.Write("dat/1.txt", "Hi\r\n#Goto @loop\r\n@a\r\nx\r\n@loop\r\n#Cg\r\n#Goto @loop\r\n@d\r\n@d\r\n#End\r\n");
  const LoadedStory loaded = LoadStory();
  ASSERT_TRUE(loaded.story);
  const std::string dot = StoryGraph(*loaded.story);
  // The marks differ by kind: gray for a label never reached, red for @loop, whose loop holds only
  // commands, and orange with a double border for @d, defined twice; #End draws a bold edge to
  // end.
  for (const char* part : {"end [label=\"end\", shape=oval]", "L2 [label=\"@a\\nline 3\", color=gray, fontcolor=gray]",
                           "L4 [label=\"@loop\\nline 5\", color=red, penwidth=2]",
                           "L8 [label=\"@d\\nline 9\", color=gray, fontcolor=gray, color=orange, peripheries=2]",
                           "L8 -> end [label=\"#End\", style=bold]", "subgraph cluster_legend"})
    EXPECT_NE(dot.find(part), std::string::npos) << part << "\n" << dot;
}

TEST(SlotDump, ShowsTheFieldsOfAHandMadeRecord) {
  SaveRecord record;
  record.CurrentLine = 5;
  record.MessageText = "a\r\n";
  record.MessageLineCount = 1;
  record.ChoiceActive = 1;
  record.ChoiceVisible[0] = 1;
  record.ChoiceWidths[0] = 195;
  record.ChoiceCaptions[0] = "Go";
  record.ChoiceTargets[0] = "@north";
  record.CurrentCg = "room.bmp";
  const SlotDump dump = DumpSlot(record.Encode(), 9);
  EXPECT_TRUE(dump.findings.Empty());
  for (const char* line : {"CurrentLine       5 (file line 6)\n", "MessageText       \"a\\r\\n\" (3 bytes)\n",
                           "Choice 0          visible 1, width 195, caption \"Go\", target \"@north\"\n",
                           "CurrentCg         \"room.bmp\"\n", "CurrentMidi       \"\"\n"})
    EXPECT_NE(dump.text.find(line), std::string::npos) << line << dump.text;
}

TEST(SlotDump, FlagsValuesThatWouldNotLoadCleanly) {
  SaveRecord record;
  record.CurrentLine = 9;
  std::string bytes = record.Encode();
  bytes[save_offset::ChoiceTargets + 64] = static_cast<char>(80);  // choice 1's length byte
  const SlotDump dump = DumpSlot(bytes, 9);
  std::vector<std::string> lines;
  // Sorted() fixes the order, so the whole list can be compared at once.
  for (const Finding& finding : dump.findings.Sorted()) lines.push_back(FormatFinding("save0.dat", finding));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "save0.dat: error: choice 1 target: length byte 80 is over its field of 63 bytes",
                       "save0.dat: error: CurrentLine 9 lies past the story's 8 lines: the program ends at the next step"}));
  // Cut one byte short and given no line count, the record yields exactly one error.
  EXPECT_EQ(DumpSlot(bytes.substr(0, 2775), std::nullopt).findings.ErrorCount(), 1);
}

TEST(SlotDump, FlagsRecordsThePlayerRefuses) {
  SaveRecord record;
  // Only 0 and 1 are accepted for Stopped; every other field is left at its default.
  record.Stopped = 2;
  std::vector<std::string> lines;
  for (const Finding& finding : DumpSlot(record.Encode(), 9).findings.Sorted())
    lines.push_back(FormatFinding("save0.dat", finding));
  EXPECT_EQ(lines, (std::vector<std::string>{"save0.dat: error: Stopped 2 is neither 0 nor 1: the player refuses to "
                                             "load it (the reader sees 「セーブデータが壊れています」)"}));
}

}  // namespace
}  // namespace vor::check
