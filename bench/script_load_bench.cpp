// Loading the largest script the table takes: 9,999 lines of 16 tokens each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/story_engine.h"

namespace {

void BM_LoadLargestScript(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "vor-bench-script";
  std::filesystem::create_directories(folder / "dat");
  {
    std::ofstream out(folder / "dat" / "1.txt", std::ios::binary);
    for (int line = 0; line < 9999; ++line) {
      for (int token = 0; token < 16; ++token) out << (token ? "\x81\x40" : "") << "\x82\xa0word" << token;
      out << " // a comment\r\n";
    }
  }
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  for (auto _ : state) benchmark::DoNotOptimize(vor::LoadScript(vor::kScriptFileName));
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  state.counters["lines"] = vor::Engine.LineCount;
}
BENCHMARK(BM_LoadLargestScript)->Unit(benchmark::kMillisecond);

}  // namespace
