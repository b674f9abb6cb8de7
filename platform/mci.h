// Our stand-in for the Windows media control interface, for MIDI music. It knows the
// commands the player sends: "open <path> alias <name>", "play <name> notify",
// "play <name> from 0", "status <name> mode" (replies "playing" or "stopped") and
// "close <name>". Anything else answers a non-zero error code and does nothing.
#pragma once

#include <cstdint>

namespace vor::platform {

std::uint32_t mciSendStringA(const char* command, char* returnString, unsigned returnLength, void* callback);

}  // namespace vor::platform
