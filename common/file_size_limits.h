// The largest file each reader takes whole. A reader checks the size before it takes
// any memory, so that a damaged or hostile file (a sparse file of gigabytes named like
// a picture) is refused at once; the limits are far above any real story's files.
#pragma once

#include <cstdint>

namespace vor {

inline constexpr std::uint64_t kMiB = 1024 * 1024;

inline constexpr std::uint64_t kMaxPictureFileBytes = 256 * kMiB;
inline constexpr std::uint64_t kMaxScriptFileBytes = 64 * kMiB;
inline constexpr std::uint64_t kMaxMidiFileBytes = 64 * kMiB;
inline constexpr std::uint64_t kMaxWaveFileBytes = 256 * kMiB;
// Slots are 2,776 bytes; the checker reads a whole file to say what is wrong with it.
inline constexpr std::uint64_t kMaxSlotFileBytes = kMiB;

}  // namespace vor
