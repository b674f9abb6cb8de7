// Matching a full script (9,999 lines) against an edited copy, as live reload does on
// every save: one line edited (argument 0), a block of 50 lines moved (1), and every
// line alike but for an edit near the top and a line added near the end, where no
// line anchors the matching (2).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/line_matching.h"

namespace {

void BM_MatchEditedScript(benchmark::State& state) {
  std::vector<std::string> oldLines, newLines;
  for (int i = 0; i < 9999; ++i) oldLines.push_back(state.range(0) == 2 ? "text" : "line " + std::to_string(i % 3000));
  newLines = oldLines;
  switch (state.range(0)) {
    case 0: newLines[5000] = "edited"; break;
    case 1: {
      std::vector<std::string> block(newLines.begin() + 1000, newLines.begin() + 1050);
      newLines.erase(newLines.begin() + 1000, newLines.begin() + 1050);
      newLines.insert(newLines.begin() + 8000, block.begin(), block.end());
      break;
    }
    default:
      newLines[10] = "edited";
      newLines.insert(newLines.begin() + 9000, "added");
      break;
  }
  for (auto _ : state) {
    const vor::LineMatching matching(oldLines, newLines);
    benchmark::DoNotOptimize(matching.Map(9000));
  }
}
BENCHMARK(BM_MatchEditedScript)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
