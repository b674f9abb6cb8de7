#include "common/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vor {
namespace {

TEST(ClockTest, CountsMillisecondsForward) {
  const std::uint32_t before = timeGetTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Unsigned subtraction, as the main loop does, so a wrap in between does not matter.
  EXPECT_GE(static_cast<std::uint32_t>(timeGetTime() - before), 20u);
}

}  // namespace
}  // namespace vor
