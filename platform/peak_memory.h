// Peak memory of an operation, for the figures the bench programs print.
#pragma once

#include <cstdint>
#include <functional>

namespace vor::platform {

// Runs `action` in a child process and returns the child's peak resident memory in
// KiB, counted from the moment the action starts (-1 when the child could not be run
// or failed). The child starts as a copy of the caller, whose resident memory is part
// of the figure: compare figures taken from the same caller.
std::int64_t PeakMemoryOfChildKiB(const std::function<void()>& action);

}  // namespace vor::platform
