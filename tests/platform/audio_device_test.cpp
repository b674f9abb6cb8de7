/*
 * Runs the real audio path on SDL's disk driver and scans what it wrote. The fixture points
 * SDL_AUDIODRIVER, SDL_DISKAUDIOFILE and SDL_DISKAUDIODELAY at a file in a temporary folder before
 * opening the device, and puts the previous driver back afterwards. PeakOfEffectOverMusic plays a
 * MIDI piece through the command interface and a wave through sndPlaySoundA at the same time. The
 * test requires the mixed peak to stay below full scale while still being loud.
 */
#include "platform/audio_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "media/music_commands.h"
#include "media/sound_effects.h"
#include "tests/support/midi_file.h"
#include "tests/support/temp_dir.h"

namespace vor::platform {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sixteen notes held at full velocity, one on every channel, volume and expression at
// their maximum: as loud as music gets.
std::string LoudestMusic() {
  test::MidiTrack track;
  for (int channel = 0; channel < 16; ++channel) {
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
    // Each channel gets a program, volume and expression at 127, then one note at velocity 127.
    // Channel 9 takes program 0 and note 49; every other channel takes program 48 + channel and
    // note 36 + channel.
    track.Event(0, {byte(0xC0 | channel), byte(channel == 9 ? 0 : 48 + channel)})
        .Event(0, {byte(0xB0 | channel), 7, 127})
        .Event(0, {byte(0xB0 | channel), 11, 127})
        .Event(0, {byte(0x90 | channel), byte(channel == 9 ? 49 : 36 + channel), 127});
  }
  return test::MidiFile(0, 480, {track.End(480 * 8)});  // 4 s
}

// The device's whole output, as SDL's file-writing driver leaves it; the driver runs
// as fast as it can rather than in real time.
class FinishedMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER")) previousDriver_ = driver;
    // The device is shut down first so that the next open reads the driver variables set below.
    ShutdownAudio();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir_.Path() / "out.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (!OpenAudioDevice()) GTEST_SKIP() << "SDL has no file-writing audio driver";
  }
  void TearDown() override {
    ShutdownAudio();
    if (previousDriver_) {
      setenv("SDL_AUDIODRIVER", previousDriver_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

  // Plays `effect` over `music` until the effect has finished; the device's peak.
  int PeakOfEffectOverMusic(const std::string& music, const std::string& effect) {
    dir_.Write("dat/music.mid", music);
    dir_.Write("dat/effect.wav", effect);
    EXPECT_EQ(mciSendStringA("open dat\\music.mid alias Midi1", nullptr, 0, nullptr), 0u);
    EXPECT_EQ(mciSendStringA("play Midi1 notify", nullptr, 0, nullptr), 0u);
    EXPECT_TRUE(sndPlaySoundA("dat\\effect.wav", SND_ASYNC | SND_NODEFAULT));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every millisecond until the effect ends, for at most 20 s; the music is still playing
    // when the loop ends.
    while (SoundIsPlaying() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(SoundIsPlaying()) << "the driver stalled";
    mciSendStringA("close Midi1", nullptr, 0, nullptr);
    ShutdownAudio();

    const std::string bytes = ReadFile(dir_.Path() / "out.raw");
    int peak = 0;
    // The output is read as 16-bit signed samples in the machine's byte order, with an odd
    // trailing byte left out and every channel counted alike.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
      std::int16_t sample;
      std::memcpy(&sample, bytes.data() + at, 2);
      peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
  }

  test::TempDir dir_;
  std::optional<std::string> previousDriver_;
};

TEST_F(FinishedMixTest, EffectsOverMusicNeverReachFullScale) {
  const std::filesystem::path demo = std::filesystem::path(VOR_DEMO_DIR) / "dat";
  const struct Case {
    const char* name;
    std::string music;
    std::string effect;
  } cases[] = {
      {"loudest music, full-scale effect", LoudestMusic(), test::WaveFile(1.5, 127.0 / 128)},
      {"demo morning, water", ReadFile(demo / "asa.mid"), ReadFile(demo / "water.wav")},
      {"demo morning, chime", ReadFile(demo / "asa.mid"), ReadFile(demo / "chime.wav")},
      {"demo evening, birds", ReadFile(demo / "yoru.mid"), ReadFile(demo / "bird.wav")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int peak = PeakOfEffectOverMusic(c.music, c.effect);
    // 20 · log10(peak / 32768) gives decibels below full scale; a peak of 16384 prints about −6
    // dBFS.
    std::cout << c.name << ": peak " << 20 * std::log10(peak / 32768.0) << " dBFS\n";
    // 32767 is the largest 16-bit value, so the mix must never reach it. A peak above 32767 / 2 =
    // 16383 shows that neither part was lost.
    EXPECT_LT(peak, 32767) << peak;
    EXPECT_GT(peak, 32767 / 2) << "both were heard";
  }
}

}  // namespace
}  // namespace vor::platform
