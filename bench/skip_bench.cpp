// Skipping 1,000 read pages: the work of the ticks alone (the slot paces them at 20 a
// second, so a reader waits 50 s for that many), and from it the share of one core that
// skipping takes at that pace. Each page is a line of text; every fourth page turns,
// after a picture command whose file is missing (drawing is the window's business).
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/plain_controls.h"
#include "engine/read_marks.h"
#include "engine/story_engine.h"
#include "frontend/window_metrics.h"
#include "frontend/reading_modes.h"

namespace {

constexpr int kPages = 1000;

struct Window {
  vor::PlainControl message, area, play, menu;
  vor::PlainPictureControl picture;
  std::array<vor::PlainControl, 8> choices;
  std::array<vor::PlainControl, 3> loads;

  Window() {
    std::array<vor::Control*, 8> labels;
    for (std::size_t i = 0; i < 8; ++i) labels[i] = &choices[i];
    std::array<vor::Control*, 3> buttons{&loads[0], &loads[1], &loads[2]};
    vor::window::ConfigureEngineForWindow();
    vor::BindEngine(&message, &picture, labels, &area, &play, &menu, buttons);
    vor::ResetEngine();
  }
};

void BM_SkipReadPages(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "vor-bench-skip";
  std::filesystem::create_directories(folder / "dat");
  {
    std::ofstream out(folder / "dat" / "1.txt", std::ios::binary);
    for (int page = 0; page < kPages; ++page) {
      if (page % 4 == 0) out << "\r\n#Cg missing.bmp\r\n";
      out << "\x82\xa0\x82\xa2\x82\xa4 line " << page << "\r\n";
    }
    out << "#Stop\r\n";
  }
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  Window window;
  vor::ReadMarks marks;
  vor::UseReadMarks(&marks);
  vor::LoadScript(vor::kScriptFileName);
  while (!vor::Engine.Stopped) {
    vor::AdvanceScript();
    while (vor::Engine.StepPending) vor::AutoStepTick();
  }
  vor::ReadingModes modes;
  modes.setTimer = [](int, int) {};
  modes.effectSounding = [] { return false; };
  std::uint32_t now = 0;
  int ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vor::ResetEngine();
    vor::LoadScript(vor::kScriptFileName);
    modes.ToggleSkip(now);
    state.ResumeTiming();
    ticks = 0;
    while (modes.Mode() == vor::ReadingMode::Skip) {
      modes.Tick(now += 50);
      ++ticks;
    }
  }
  vor::UseReadMarks(nullptr);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  state.counters["ticks"] = ticks;
  state.counters["pages_per_s_unpaced"] =
      benchmark::Counter(static_cast<double>(kPages), benchmark::Counter::kIsIterationInvariantRate);
  // Share of a core at 20 ticks a second: the time of one tick times 20.
  state.counters["core_share_at_20_per_s"] =
      benchmark::Counter(ticks / 20.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SkipReadPages)->Unit(benchmark::kMillisecond);

}  // namespace
