// One entry per reader of untrusted bytes. The fuzzers call them with whatever bytes
// they make up, and the test suite replays the files under tests/fuzz/regressions
// through the same entries, so that a fault found once stays mended.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vor::fuzz {

using Input = std::span<const std::uint8_t>;

struct Entry {
  const char* name;  // the fuzzer's name, and the folder of its seeds and regressions
  void (*run)(Input bytes);
};

// Every entry. Each one raises nothing but the program's own errors (which are how a
// reader refuses a file, and are swallowed here); anything else escaping, a crash or a
// sanitizer report is a fault.
std::span<const Entry> Entries();

// The entry called `name`, or null.
const Entry* FindEntry(std::string_view name);

}  // namespace vor::fuzz
