#include "check/story_graph.h"

#include "engine/story_engine.h"
#include "platform/code_page.h"

namespace vor::check {
namespace {

std::string DotString(std::string_view sjis) {
  std::string out = "\"";
  for (const char c : platform::SjisToUtf8(sjis)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string NodeId(std::int32_t labelEntry) { return labelEntry < 0 ? "start" : "L" + std::to_string(labelEntry); }

// The part of the story an entry belongs to: the nearest label above it, or the start.
std::int32_t PartOf(const Story& story, std::int32_t entry) {
  for (std::int32_t e = entry; e >= 0; --e)
    if (story.Line(e).kind == LineKind::Label) return e;
  return -1;
}

// Whether a step can run from the line before `label` into it without a jump.
bool FallsInto(const Story& story, std::int32_t label) {
  std::int32_t before = label - 1;
  while (before >= 0 && story.Line(before).kind == LineKind::Blank) --before;
  if (before < 0 || story.Line(before).kind == LineKind::Label) return true;
  const StoryLine& line = story.Line(before);
  if (line.kind == LineKind::Choice) return false;  // a menu leaves by its choices
  if (line.kind != LineKind::Command) return true;
  if (line.command == CommandWord::End || line.command == CommandWord::Stop) return false;
  if (line.command == CommandWord::Goto && IsLabelLine(line.argument, 1)) return !story.FindTarget(before, line.argument);
  return true;
}

std::string Edge(std::int32_t from, const std::string& to, const std::string& attributes) {
  return "  " + NodeId(from) + " -> " + to + " [" + attributes + "];\n";
}

}  // namespace

std::string StoryGraph(const Story& story) {
  std::string dot = "digraph story {\n  node [shape=box];\n";
  dot += "  start [label=\"start\\nline 1\", shape=oval];\n";
  for (std::int32_t entry = 0; entry < story.LineCount(); ++entry) {
    if (story.Line(entry).kind != LineKind::Label) continue;
    const std::string name = DotString(story.Line(entry).stored);
    dot += "  " + NodeId(entry) + " [label=" + name.substr(0, name.size() - 1) + "\\nline " +
           std::to_string(Story::FileLine(entry)) + "\"];\n";
    if (FallsInto(story, entry)) dot += Edge(PartOf(story, entry - 1), NodeId(entry), "style=dashed");
  }
  int missing = 0;
  for (const Jump& jump : story.Jumps()) {
    std::string to;
    if (jump.target) {
      to = NodeId(*jump.target);
    } else {
      to = "missing" + std::to_string(missing++);
      dot += "  " + to + " [label=" + DotString(jump.label) + ", color=red, fontcolor=red];\n";
    }
    const std::string label = jump.isChoice ? DotString(jump.caption) : std::string("\"#Goto\"");
    dot += Edge(PartOf(story, jump.line), to, "label=" + label + (jump.isChoice ? "" : ", style=bold"));
  }
  return dot + "}\n";
}

}  // namespace vor::check
