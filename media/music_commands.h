// The media control command strings the story's music speaks, over the music device
// (music_device.h). It knows the commands the player sends: "open <path> alias <name>",
// "play <name> notify" (with "repeat", the piece goes round by itself), "play <name>
// from 0", "status <name> mode" (replies "playing" or "stopped") and "close <name>".
// Anything else answers a non-zero error code and does nothing.
#pragma once

#include <cstdint>

namespace vor {

std::uint32_t mciSendStringA(const char* command, char* returnString, unsigned returnLength, void* callback);

}  // namespace vor
