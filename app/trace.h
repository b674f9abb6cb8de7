// With VOR_TRACE_PAINT set, the window logs when it receives clicks and paints
// labels, in wall-clock milliseconds, so that scripts/measure-player can time start-up
// and the way from a click to the next line on screen. Silent otherwise.
#pragma once

namespace vor {

void Trace(const char* event, const char* control);

}  // namespace vor
