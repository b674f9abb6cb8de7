/*
 * Checks the wave-effect layer. WavePlay starts a named file, once or looping, and stops whatever
 * played before; WaveStop ends it. SoundIsPlaying and SoundPlayingName report the sound now heard,
 * while WaveFileName and WaveLoop hold what was last asked for. Files that cannot be played must
 * leave silence rather than an error.
 */
#include "media/sound_effects.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/devices.h"
#include "tests/support/midi_file.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

class SoundEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test needs an open audio device, so without one the suite is skipped rather than
    // failed.
    if (!test::HasAudioDevice()) GTEST_SKIP() << "no audio device, not even SDL's dummy";
    dir_.Write("dat/a.wav", test::WaveFile(5));
    dir_.Write("dat/b.wav", test::WaveFile(5));
    // A RIFF header that stops right after the name of the format chunk.
    dir_.Write("dat/broken.wav", "RIFF\x10\0\0\0WAVEfmt ");
  }
  void TearDown() override {
    WaveStop();
    test::ReleaseAudio();
  }
  test::TempDir dir_;
};

TEST_F(SoundEffectsTest, ANewSoundCutsOffTheOldAndTheEmptyNameStopsIt) {
  WavePlay("dat\\a.wav", false);
  EXPECT_EQ(SoundPlayingName(), "dat\\a.wav");
  WavePlay("dat\\b.wav", true);
  EXPECT_EQ(SoundPlayingName(), "dat\\b.wav");
  EXPECT_EQ(WaveLoop, 1);
  WaveStop();
  EXPECT_FALSE(SoundIsPlaying());
  // Stopping clears the requested name and the loop flag as well as the sound.
  EXPECT_EQ(WaveFileName, "");
  EXPECT_EQ(WaveLoop, 0);
  WaveStop();  // harmless when nothing plays
  EXPECT_FALSE(SoundIsPlaying());
}

TEST_F(SoundEffectsTest, MissingOrBrokenFilesAreSilent) {
  for (const char* name : {"dat\\missing.wav", "dat\\broken.wav", "dat"}) {
    // a.wav plays first each time, so the check also shows that a failed request still cuts off
    // the old sound. WaveFileName keeps the name that failed, even the folder "dat".
    WavePlay("dat\\a.wav", false);
    WavePlay(name, false);
    EXPECT_FALSE(SoundIsPlaying()) << name;
    EXPECT_EQ(WaveFileName, name);
  }
}

TEST_F(SoundEffectsTest, CorpusWavesPlayOrStaySilent) {
  if (test::TestData("wav").empty()) GTEST_SKIP() << "no wave corpus";
  struct Case {
    const char* file;
    bool plays;
  };
  const Case cases[] = {
      {"tone_mono_44khz_8bit.wav", true},       {"tone_stereo_44khz_8bit.wav", true},
      {"tone_mono_44khz_16bit.wav", true},      {"tone_stereo_44khz_16bit.wav", true},
      {"bark_mono_11hz_8bit.wav", true},        {"rock_loop_stereo_11hz_8bit.wav", true},
      {"16bit-8kHz-1c-reaper-region.wav", true}, {"tone_mono_44khz_msadpcm.wav", true},
      {"tone_stereo_44khz_imaadpcm.wav", true}, {"M1F1-int12WE-AFsp.wav", true},
      {"8bit-mulaw-8kHz-noBext-mono-encoded.wav", true},
      {"4bit-imaadpcm-8kHz-noBext-mono.wav", true},
      // A big-endian file the mixer does not take is silent, never a crash or a box.
      {"RIFX-16bit-mono.wav", false},
  };
  for (const Case& c : cases) {
    const std::string path = test::TestData("wav/" + std::string(c.file)).string();
    WavePlay(path, true);  // looping, so that a short sound is still playing when asked
    EXPECT_EQ(SoundIsPlaying(), c.plays) << c.file;
    // SoundPlayingName is empty whenever nothing is heard.
    EXPECT_EQ(SoundPlayingName(), c.plays ? path : "") << c.file;
  }
}

}  // namespace
}  // namespace vor
