#pragma once

#include <cstdint>

namespace vor {

// Milliseconds on a monotonic clock, as an unsigned 32-bit count that wraps.
std::uint32_t timeGetTime();

}  // namespace vor
