// The files that "#Cg", "#Midi" and "#Wave" lines name: present under that name, and
// accepted by the decoder, the MIDI reader or the sound loader the player uses.
#pragma once

#include "check/findings.h"
#include "check/story_model.h"

namespace vor::check {

// Returns how many different files the story names.
std::size_t CheckMedia(const Story& story, Findings& findings);

}  // namespace vor::check
