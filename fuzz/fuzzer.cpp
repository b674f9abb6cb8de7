// The libFuzzer main of one entry; VOR_FUZZ_ENTRY names it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vor::fuzz::Entry* entry = vor::fuzz::FindEntry(VOR_FUZZ_ENTRY);
  if (entry == nullptr) std::abort();
  entry->run({data, size});
  return 0;
}
