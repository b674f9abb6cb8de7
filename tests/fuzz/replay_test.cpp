// The files the fuzzers once failed on, and the hand-made seeds they start from, go
// through their entries again in every build; the sanitizer build turns any fault
// back into a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_entries.h"

namespace vor::fuzz {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST(FuzzReplayTest, RegressionFilesAndSeedsPassTheirEntries) {
  int replayed = 0;
  for (const char* root : {VOR_FUZZ_CASES_DIR, VOR_FUZZ_SEEDS_DIR}) {
    if (!std::filesystem::is_directory(root)) continue;
    for (const auto& folder : std::filesystem::directory_iterator(root)) {
      const Entry* entry = FindEntry(folder.path().filename().string());
      ASSERT_NE(entry, nullptr) << "no fuzz entry for " << folder.path();
      for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
        SCOPED_TRACE(file.path().string());
        const std::string bytes = ReadAll(file.path());
        EXPECT_NO_THROW(entry->run({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
        ++replayed;
      }
    }
  }
  EXPECT_GT(replayed, 0);
}

// The build reads the entries' names from their table's source to make a fuzzer of
// each; an entry it misses would never be fuzzed.
TEST(FuzzReplayTest, TheBuildMakesAFuzzerOfEveryEntry) {
  std::string names;
  for (const Entry& entry : Entries()) names += (names.empty() ? "" : ",") + std::string(entry.name);
  EXPECT_EQ(names, VOR_FUZZ_ENTRY_NAMES);
}

}  // namespace
}  // namespace vor::fuzz
