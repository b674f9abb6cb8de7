#include "check/story_flow.h"

#include <algorithm>
#include <deque>
#include <set>
#include <tuple>

#include "engine/story_engine.h"

namespace vor::check {
namespace {

enum class StepKind { Terminal, Automatic, Text, Menu, Broken };

struct Step {
  StepKind kind = StepKind::Terminal;
  bool clearsPage = false;
  std::int32_t position = -1;  // the step reads the entries from here to `executed`
  std::int32_t executed = -1;
  std::vector<std::int32_t> menuLines;  // further entries it reads: the lines of its menu
  std::vector<std::int32_t> next;       // positions of the following steps
  std::vector<std::int32_t> labels;     // label lines its jumps land on
};

// After a jump the step that made it adds one: the story goes on after the label.
void JumpOrStay(const Story& story, std::int32_t from, const std::string& label, std::int32_t stay, Step& step) {
  if (const auto target = story.FindTarget(from, label)) {
    step.labels.push_back(*target);
    step.next.push_back(*target + 1);
  } else {
    step.next.push_back(stay);
  }
}

// `executed` is the first entry at or after `position` that is not skipped.
Step StepFrom(const Story& story, std::int32_t position, std::int32_t executed) {
  Step step;
  if (position < 0 || position >= story.LineCount()) return step;  // the program ends
  const std::int32_t q = executed;
  step.clearsPage = story.IsSkippable(position);
  step.position = position;
  step.executed = q;
  const StoryLine& line = story.Line(q);
  switch (line.kind) {
    case LineKind::Command:
      if (line.command == CommandWord::End || line.command == CommandWord::Stop) return step;
      step.kind = StepKind::Automatic;
      if (line.command == CommandWord::Goto && HasAtSignAt(line.argument, 1))
        JumpOrStay(story, q, line.argument, q + 1, step);
      else
        step.next.push_back(q + 1);
      return step;
    case LineKind::Choice: {
      const ChoiceRun run = story.RunAt(q);
      if (run.failsAt) {
        step.kind = StepKind::Broken;
        return step;
      }
      step.kind = StepKind::Menu;
      for (const Choice& choice : run.choices) {
        step.menuLines.push_back(choice.line);
        JumpOrStay(story, run.last, choice.target, run.last + 1, step);
      }
      return step;
    }
    case LineKind::TooManyPieces:
      // The range error ends every step here: the story is stuck.
      step.kind = StepKind::Broken;
      return step;
    default:
      step.kind = StepKind::Text;
      step.next.push_back(q + 1);
      return step;
  }
}

struct Page {
  std::int32_t lines = 0;
  std::size_t bytes = 0;
  auto operator<=>(const Page&) const = default;
};

class FlowWalker {
 public:
  explicit FlowWalker(const Story& story)
      : story_(story),
        steps_(static_cast<std::size_t>(story.LineCount())),
        nextExecuted_(static_cast<std::size_t>(story.LineCount())),
        rangeMarked_(static_cast<std::size_t>(story.LineCount()), false) {
    flow_.reached.assign(static_cast<std::size_t>(story.LineCount()), false);
    // The "#End" sentinel is never skippable, so every run of skipped lines ends.
    for (std::int32_t q = story.LineCount() - 1; q >= 0; --q)
      nextExecuted_[static_cast<std::size_t>(q)] =
          story.IsSkippable(q) ? nextExecuted_[static_cast<std::size_t>(q) + 1] : q;
  }

  Flow Walk() {
    Visit(0, Page{});
    // The page differs by the way a position is reached, so positions are visited
    // once per page state; a page holds at most a few lines, so states stay few.
    constexpr std::size_t kStateLimit = 1'000'000;
    while (!queue_.empty() && seen_.size() < kStateLimit) {
      const auto [position, page] = queue_.front();
      queue_.pop_front();
      Follow(position, page);
    }
    FindEndlessLoops();
    return std::move(flow_);
  }

 private:
  const Step& StepAt(std::int32_t position) {
    static const Step kProgramEnds;
    if (position < 0 || position >= story_.LineCount()) return kProgramEnds;
    auto& cached = steps_[static_cast<std::size_t>(position)];
    if (!cached) cached = StepFrom(story_, position, nextExecuted_[static_cast<std::size_t>(position)]);
    return *cached;
  }

  // Every step that starts inside a run of skipped lines reads the rest of the run, so
  // a run is marked once from each entry on, however many steps start in it.
  void MarkRead(const Step& step) {
    for (std::int32_t e = step.position; e <= step.executed; ++e) {
      if (rangeMarked_[static_cast<std::size_t>(e)]) break;
      rangeMarked_[static_cast<std::size_t>(e)] = true;
      flow_.reached[static_cast<std::size_t>(e)] = true;
    }
    for (const std::int32_t entry : step.menuLines) flow_.reached[static_cast<std::size_t>(entry)] = true;
    for (const std::int32_t entry : step.labels) flow_.reached[static_cast<std::size_t>(entry)] = true;
  }

  void Visit(std::int32_t position, Page page) {
    if (seen_.insert({position, page.lines, page.bytes}).second) queue_.push_back({position, page});
  }

  void Follow(std::int32_t position, Page page) {
    const Step& step = StepAt(position);
    MarkRead(step);
    if (step.clearsPage) page = Page{};
    if (step.kind == StepKind::Text) page = Append(page, step.executed);
    if (step.kind == StepKind::Menu) page = Page{};
    for (const std::int32_t next : step.next) Visit(next, page);
  }

  Page Append(Page page, std::int32_t entry) {
    const std::size_t bytes = story_.Line(entry).stored.size() + 2;  // and its "\r\n"
    if (page.lines < story_.MaxMessageLines())
      page = {page.lines + 1, page.bytes + bytes};
    else
      page = {1, bytes};
    if (page.bytes > kSavedPageBytes) {
      std::size_t& largest = flow_.fullPage[entry];
      largest = std::max(largest, page.bytes);
    }
    return page;
  }

  // Automatic steps have one successor each, so from any position they either reach a
  // step that waits for the reader (or ends) or run round a cycle.
  void FindEndlessLoops() {
    enum class Mark { Unknown, OnPath, Settled };
    std::vector<Mark> mark(static_cast<std::size_t>(story_.LineCount()) + 1, Mark::Unknown);
    for (std::int32_t start = 0; start < story_.LineCount(); ++start) {
      std::vector<std::int32_t> path;
      std::int32_t p = start;
      while (p >= 0 && p < story_.LineCount() && mark[static_cast<std::size_t>(p)] == Mark::Unknown &&
             StepAt(p).kind == StepKind::Automatic) {
        mark[static_cast<std::size_t>(p)] = Mark::OnPath;
        path.push_back(p);
        p = StepAt(p).next.front();
      }
      if (p >= 0 && p < story_.LineCount() && mark[static_cast<std::size_t>(p)] == Mark::OnPath)
        ReportLoop(std::vector<std::int32_t>(std::find(path.begin(), path.end(), p), path.end()));
      for (const std::int32_t q : path) mark[static_cast<std::size_t>(q)] = Mark::Settled;
    }
  }

  void ReportLoop(const std::vector<std::int32_t>& cycle) {
    EndlessLoop loop{-1, story_.LineCount(), -1};
    bool reached = false;
    for (const std::int32_t position : cycle) {
      const std::int32_t executed = StepAt(position).executed;
      reached = reached || flow_.reached[static_cast<std::size_t>(executed)];
      loop.first = std::min(loop.first, executed);
      loop.last = std::max(loop.last, executed);
      if (story_.Line(executed).command == CommandWord::Goto && (loop.reportAt < 0 || executed < loop.reportAt))
        loop.reportAt = executed;
    }
    if (loop.reportAt < 0) loop.reportAt = loop.first;
    if (reached) flow_.loops.push_back(loop);
  }

  static constexpr std::size_t kSavedPageBytes = 255;

  const Story& story_;
  std::vector<std::optional<Step>> steps_;
  std::vector<std::int32_t> nextExecuted_;
  std::vector<bool> rangeMarked_;
  std::set<std::tuple<std::int32_t, std::int32_t, std::size_t>> seen_;
  std::deque<std::pair<std::int32_t, Page>> queue_;
  Flow flow_;
};

}  // namespace

Flow AnalyseFlow(const Story& story) { return FlowWalker(story).Walk(); }

}  // namespace vor::check
