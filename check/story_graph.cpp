/*
 * Renders the story's branch structure as Graphviz DOT text. StoryGraph runs the flow analysis to
 * learn which labels are reached and where the endless loops are, and uses Parts to map every
 * entry to the label heading it, so each edge starts at the part its line sits in. Label nodes
 * come first, each with a dashed edge when the part above falls into it. Then come the "#End"
 * edges, the fall into the sentinel, and one edge per recorded jump, with a fresh node for each
 * missing label. The legend closes the graph.
 */
#include "check/story_graph.h"

#include "check/findings.h"
#include "check/story_flow.h"
#include "engine/story_engine.h"
#include "common/code_page.h"

namespace vor::check {
namespace {

// The text is turned into UTF-8 and passed through Printable. Each quote or backslash gains a
// backslash so the DOT string stays closed: a"b becomes "a\"b".
std::string DotString(std::string_view sjis) {
  std::string out = "\"";
  for (const char c : Printable(SjisToUtf8(sjis))) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Nodes are keyed by entry index, not label text, so a label at entry 3 is L3 and two definitions
// of one label never share a node.
std::string NodeId(std::int32_t labelEntry) {
  if (labelEntry < 0) return "start";
  std::string id = "L";
  return id.append(std::to_string(labelEntry));
}

// The part of the story each entry belongs to: the nearest label above it, or the start.
std::vector<std::int32_t> Parts(const Story& story) {
  std::vector<std::int32_t> parts(static_cast<std::size_t>(story.LineCount()));
  std::int32_t part = -1;
  // A label line is its own part. With labels at entries 3 and 9, entries 0 to 2 map to -1,
  // entries 3 to 8 map to 3, and entries from 9 on map to 9.
  for (std::int32_t e = 0; e < story.LineCount(); ++e) {
    if (story.Line(e).kind == LineKind::Label) part = e;
    parts[static_cast<std::size_t>(e)] = part;
  }
  return parts;
}

std::int32_t PartOf(const std::vector<std::int32_t>& parts, std::int32_t entry) {
  return entry < 0 ? -1 : parts.at(static_cast<std::size_t>(entry));
}

// Whether a step can run from the line before `entry` into it without a jump.
bool FallsInto(const Story& story, std::int32_t entry) {
  // Only blank lines are stepped over backwards. A label directly above means two labels in a row,
  // and the upper part runs straight into the lower one.
  std::int32_t before = entry - 1;
  while (before >= 0 && story.Line(before).kind == LineKind::Blank) --before;
  if (before < 0 || story.Line(before).kind == LineKind::Label) return true;
  const StoryLine& line = story.Line(before);
  if (line.kind == LineKind::Choice) return false;  // a menu leaves by its choices
  if (line.kind != LineKind::Command) return true;
  if (line.command == CommandWord::End || line.command == CommandWord::Stop) return false;
  // A jump whose label exists leaves the part. One whose label is missing stays on, so the step
  // runs into the next line.
  if (line.command == CommandWord::Goto && HasAtSignAt(line.argument, 1)) return !story.FindTarget(before, line.argument);
  return true;
}

std::string Edge(const std::string& from, const std::string& to, const std::string& attributes) {
  return "  " + from + " -> " + to + " [" + attributes + "];\n";
}

const char* const kLegend =
    "  subgraph cluster_legend {\n"
    "    label=\"legend\"; fontsize=10; color=gray;\n"
    "    node [fontsize=10];\n"
    "    legend_label [label=\"label\\nline\"];\n"
    "    legend_unreached [label=\"never reached\", color=gray, fontcolor=gray];\n"
    "    legend_twice [label=\"defined more\\nthan once\", color=orange, peripheries=2];\n"
    "    legend_loop [label=\"holds an\\nendless loop\", color=red, penwidth=2];\n"
    "    legend_missing [label=\"missing label\", color=red, fontcolor=red, shape=plaintext];\n"
    "    legend_label -> legend_unreached [label=\"choice\", fontsize=10];\n"
    "    legend_unreached -> legend_twice [label=\"#Goto\", style=bold, fontsize=10];\n"
    "    legend_twice -> legend_loop [label=\"runs on\", style=dashed, fontsize=10];\n"
    "    legend_loop -> legend_missing [style=invis];\n"
    "  }\n";

}  // namespace

std::string StoryGraph(const Story& story) {
  const Flow flow = AnalyseFlow(story);
  const std::vector<std::int32_t> parts = Parts(story);
  // Indexed by part + 1, so the start part (-1) has slot 0 and the highest part, LineCount - 1,
  // still fits.
  std::vector<bool> loopParts(static_cast<std::size_t>(story.LineCount()) + 1, false);
  for (const EndlessLoop& loop : flow.loops) loopParts[static_cast<std::size_t>(PartOf(parts, loop.reportAt) + 1)] = true;
  const auto marks = [&](std::int32_t part) {
    return loopParts[static_cast<std::size_t>(part + 1)] ? std::string(", color=red, penwidth=2") : std::string();
  };

  std::string dot = "digraph story {\n  node [shape=box];\n";
  dot += "  start [label=\"start\\nline 1\", shape=oval" + marks(-1) + "];\n";
  // The last entry is the "#End" sentinel, so the label scans stop before it and the sentinel is
  // drawn only as the end node.
  const std::int32_t sentinel = story.LineCount() - 1;
  dot += "  end [label=\"end\", shape=oval];\n";
  for (std::int32_t entry = 0; entry < sentinel; ++entry) {
    if (story.Line(entry).kind != LineKind::Label) continue;
    const std::string name = DotString(story.Line(entry).stored);
    std::string attributes = marks(entry);
    if (!flow.reached[static_cast<std::size_t>(entry)]) attributes += ", color=gray, fontcolor=gray";
    if (story.LabelDefinitions().at(story.Line(entry).stored).size() > 1) attributes += ", color=orange, peripheries=2";
    // name ends with its closing quote. Dropping it lets the file line go inside the same DOT
    // string: a label @a at entry 3 reads "@a\nline 4".
    dot += "  " + NodeId(entry) + " [label=" + name.substr(0, name.size() - 1) + "\\nline " +
           std::to_string(Story::FileLine(entry)) + "\"" + attributes + "];\n";
    // For entry 0 the part above is -1, so a label on the first line is fed from the start node.
    if (FallsInto(story, entry)) dot += Edge(NodeId(PartOf(parts, entry - 1)), NodeId(entry), "style=dashed");
  }
  for (std::int32_t entry = 0; entry < sentinel; ++entry) {
    const StoryLine& line = story.Line(entry);
    if (line.kind == LineKind::Command && line.command == CommandWord::End)
      dot += Edge(NodeId(PartOf(parts, entry)), "end", "label=\"#End\", style=bold");
  }
  // A fall into the sentinel means the last part runs off the end of the script.
  if (FallsInto(story, sentinel)) dot += Edge(NodeId(PartOf(parts, sentinel - 1)), "end", "style=dashed");
  int missing = 0;
  for (const Jump& jump : story.Jumps()) {
    std::string to;
    if (jump.target) {
      to = NodeId(*jump.target);
    } else {
      // Each unresolved jump gets its own node (missing0, missing1 and so on), so two jumps to the
      // same missing label show as two red nodes.
      to = "missing" + std::to_string(missing++);
      dot += "  " + to + " [label=" + DotString(jump.label) + ", color=red, fontcolor=red, shape=plaintext];\n";
    }
    const std::string label = jump.isChoice ? DotString(jump.caption) : std::string("\"#Goto\"");
    // Edges start at the part of the jump's own line, not at searchFrom, so every choice of a menu
    // leaves from the part its own line sits in.
    dot += Edge(NodeId(PartOf(parts, jump.line)), to, "label=" + label + (jump.isChoice ? "" : ", style=bold"));
  }
  return dot + kLegend + "}\n";
}

}  // namespace vor::check
