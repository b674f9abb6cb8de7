#include "common/clock.h"

#include <chrono>

namespace vor {

std::uint32_t timeGetTime() {
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // The main loop compares times by unsigned subtraction, so the count may wrap freely.
  return static_cast<std::uint32_t>(millis);
}

}  // namespace vor
