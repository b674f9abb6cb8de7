// The player's one audio output: SDL2_mixer plays the sound effects on it and the
// music synthesiser renders into the same stream. It is opened on first use; the usual
// SDL_AUDIODRIVER choice applies. Without a device everything goes on, silently.
#pragma once

namespace vor::platform {

// Music and sound effects enter the mix at this share of their level, so that their sum
// cannot overflow the device's 16-bit samples; the finished mix is brought back up and
// what would then pass full scale is limited, not clipped.
constexpr float kMixHeadroom = 0.5f;

// Opens the device the first time; afterwards reports how that went. False when there
// is no device to open.
bool OpenAudioDevice();
// The sample rate of the open device (44100 when none is open).
int AudioSampleRate();

// Stops the audio thread and releases music, sound and device; the next use opens the
// device afresh. The program calls it at the end; it also runs at exit by itself.
void ShutdownAudio();

namespace detail {
// Each module drops what it holds on the device; called by ShutdownAudio only.
void ReleaseMusic();
void ReleaseSound();
}  // namespace detail

}  // namespace vor::platform
