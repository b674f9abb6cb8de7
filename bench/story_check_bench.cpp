// Checking the largest story the player loads: 9,999 lines in blocks of a label, two
// text lines, a page break, a menu of four choices and a jump, with pictures named
// throughout; and the pathological story of one label defined on 9,998 lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "check/story_checker.h"

namespace {

std::string LargestStory() {
  constexpr int kBlocks = 1000;
  std::string text;
  int lines = 0;
  const auto add = [&](const std::string& line) {
    if (lines < 9999) text += line + "\r\n";
    ++lines;
  };
  for (int n = 0; n < kBlocks; ++n) {
    const std::string p = "@p" + std::to_string(n);
    add(p);
    add("#Cg room" + std::to_string(n % 20) + ".bmp");
    add("Block " + std::to_string(n) + " begins here.");
    add("");
    add("Onwards@p" + std::to_string((n + 1) % kBlocks));
    add("Back@p" + std::to_string((n + kBlocks - 1) % kBlocks));
    add("Elsewhere@p" + std::to_string((n * 7) % kBlocks));
    add("Stay@p" + std::to_string(n));
    add("#Goto @p" + std::to_string((n + 3) % kBlocks));
    add("Never shown.");
  }
  return text;
}

std::string OneLabelEverywhere() {
  std::string text;
  for (int n = 0; n < 9998; ++n) text += "@a\r\n";
  return text + "x\r\n";
}

void CheckStoryIn(benchmark::State& state, const std::string& story) {
  const auto folder = std::filesystem::temp_directory_path() / "vor-bench-check";
  std::filesystem::create_directories(folder / "dat");
  std::ofstream(folder / "dat" / "1.txt", std::ios::binary) << story;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  benchmark::DoNotOptimize(vor::check::CheckStory());  // the font set-up is paid once per process
  std::size_t findings = 0;
  for (auto _ : state) findings = vor::check::CheckStory().findings.Sorted().size();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  state.counters["findings"] = static_cast<double>(findings);
}

void BM_CheckLargestStory(benchmark::State& state) { CheckStoryIn(state, LargestStory()); }
BENCHMARK(BM_CheckLargestStory)->Unit(benchmark::kMillisecond);

void BM_CheckOneLabelDefined9998Times(benchmark::State& state) { CheckStoryIn(state, OneLabelEverywhere()); }
BENCHMARK(BM_CheckOneLabelDefined9998Times)->Unit(benchmark::kMillisecond);

}  // namespace
