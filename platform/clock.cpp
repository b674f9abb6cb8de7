#include "platform/clock.h"

#include <time.h>

namespace vor::platform {

std::uint32_t timeGetTime() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The main loop compares times by unsigned subtraction, so the count may wrap freely.
  const auto millis = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(millis);
}

}  // namespace vor::platform
