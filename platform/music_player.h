// The one MIDI piece the media control stand-in has open. On an audio device the
// device's callback drives the sequencer; without one, the piece advances by the
// wall clock so that it still comes to an end.
#pragma once

#include <string>

namespace vor::platform {

// 0, or the media control error: 275 for a missing file, 296 for one that is not MIDI.
int MusicOpen(const std::string& path);
// From where the piece stands, or from its start.
void MusicPlay(bool fromStart);
// While set, the open piece goes round by itself in the audio thread, sample-exactly,
// and so never reads as stopped; each open starts with it cleared.
void MusicSetLooping(bool looping);
// Running and not yet past the last event.
bool MusicPlaying();
void MusicClose();

}  // namespace vor::platform
