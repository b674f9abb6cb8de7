#include "platform/midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "media/peak_limiter.h"

namespace vor::platform {
namespace {

// The player shows no messages about sound: a missing SoundFont just means silence.
void SilenceFluidsynthLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
  });
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// 8 dB above the synthesiser's default of 0.2, and no more: the loudest General MIDI
// pieces at hand (many notes struck hard on five channels) then still peak below the
// ceiling, so every piece keeps the level its author gave it relative to the others.
// A piece meant to be heard over the sound effects says so by its own velocities and
// volumes. The limiter is only the guard for what is louder still.
constexpr double kSynthGain = 0.5;
constexpr float kCeiling = 0.89f;  // -1 dBFS
constexpr float kReleaseSeconds = 0.3f;

}  // namespace

std::string FindSoundFont() {
  static const char* const kKnown[] = {
      "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
      "/usr/share/soundfonts/FluidR3_GM.sf2",
  };
  for (const char* path : kKnown)
    if (IsFile(path)) return path;

  std::vector<std::string> others;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/soundfonts", error))
    if (entry.path().extension() == ".sf2" && IsFile(entry.path())) others.push_back(entry.path());
  std::sort(others.begin(), others.end());
  return others.empty() ? std::string() : others.front();
}

struct MidiSynth::Impl {
  explicit Impl(int sampleRate) : limiter(sampleRate, kCeiling, kReleaseSeconds) {}
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  bool hasSoundFont = false;
  bool limiting = true;
  float volume = 1.0f;
  PeakLimiter limiter;

  ~Impl() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

MidiSynth::MidiSynth(int sampleRate, const std::string& soundFont) : impl_(std::make_unique<Impl>(sampleRate)) {
  SilenceFluidsynthLog();
  if (soundFont.empty()) return;
  impl_->settings = new_fluid_settings();
  if (!impl_->settings) return;
  fluid_settings_setnum(impl_->settings, "synth.sample-rate", sampleRate);
  // The caller serialises all access; fluidsynth's own lock would only cost time.
  fluid_settings_setint(impl_->settings, "synth.threadsafe-api", 0);
  // Background music for a small window: the chorus costs a good share of the CPU
  // time and adds little; 64 voices are well above the 24 that General MIDI asks of a
  // synthesiser and keep the voice tables small; only the samples of the instruments a
  // piece uses are loaded.
  fluid_settings_setint(impl_->settings, "synth.chorus.active", 0);
  fluid_settings_setint(impl_->settings, "synth.polyphony", 64);
  fluid_settings_setint(impl_->settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setnum(impl_->settings, "synth.gain", kSynthGain);
  impl_->synth = new_fluid_synth(impl_->settings);
  if (!impl_->synth) return;
  fluid_synth_set_interp_method(impl_->synth, -1, FLUID_INTERP_LINEAR);
  impl_->hasSoundFont = fluid_synth_sfload(impl_->synth, soundFont.c_str(), 1) != FLUID_FAILED;
}

MidiSynth::~MidiSynth() = default;

bool MidiSynth::HasSoundFont() const { return impl_->hasSoundFont; }

void MidiSynth::Send(const MidiMessage& m) {
  if (!impl_->hasSoundFont) return;
  fluid_synth_t* s = impl_->synth;
  const int channel = m.status & 0x0F;
  switch (m.status & 0xF0) {
    case 0x80: fluid_synth_noteoff(s, channel, m.data1); break;
    case 0x90: fluid_synth_noteon(s, channel, m.data1, m.data2); break;
    case 0xA0: fluid_synth_key_pressure(s, channel, m.data1, m.data2); break;
    case 0xB0: fluid_synth_cc(s, channel, m.data1, m.data2); break;
    case 0xC0: fluid_synth_program_change(s, channel, m.data1); break;
    case 0xD0: fluid_synth_channel_pressure(s, channel, m.data1); break;
    case 0xE0: fluid_synth_pitch_bend(s, channel, m.data1 | m.data2 << 7); break;
    default: break;
  }
}

void MidiSynth::Reset() {
  if (impl_->hasSoundFont) fluid_synth_system_reset(impl_->synth);
}

void MidiSynth::Render(float* out, int frames) {
  if (!impl_->hasSoundFont) {
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    return;
  }
  fluid_synth_write_float(impl_->synth, frames, out, 0, 2, out, 1, 2);
  if (impl_->limiting) impl_->limiter.Process(out, frames);
  if (impl_->volume != 1.0f)
    for (float* at = out; at != out + 2 * static_cast<std::size_t>(frames); ++at) *at *= impl_->volume;
}

void MidiSynth::SetVolume(float gain) { impl_->volume = std::clamp(gain, 0.0f, 1.0f); }

void MidiSynth::SetLimiting(bool on) { impl_->limiting = on; }

std::uint64_t MidiSynth::LimitedFrames() const { return impl_->limiter.LimitedFrames(); }

}  // namespace vor::platform
