/*
 * Writes one timestamped line per event to stderr, only when the environment variable is set.
 */
#include "app/trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vor {

void Trace(const char* event, const char* control) {
  // The variable is read once, on the first call, so setting it later in the run changes nothing.
  static const bool enabled = std::getenv("VOR_TRACE_PAINT") != nullptr;
  if (!enabled) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const double ms = std::chrono::duration<double, std::milli>(now).count();
  std::fprintf(stderr, "vor-trace %.3f %s %s\n", ms, event, control);
  std::fflush(stderr);
}

}  // namespace vor
