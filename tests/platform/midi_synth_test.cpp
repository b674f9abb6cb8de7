/*
 * Checks that a synthesiser built on the installed General MIDI SoundFont reports one, and that
 * one given a path with no file reports none and renders silence.
 */
#include "platform/midi_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vor::platform {
namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(MidiSynthTest, LoadsTheInstalledSoundFontOrStaysSilent) {
  const std::string soundFont = FindSoundFont();
  if (soundFont.empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  EXPECT_TRUE(MidiSynth(kRate, soundFont).HasSoundFont()) << soundFont;
  MidiSynth none(kRate, "/nonexistent/none.sf2");
  EXPECT_FALSE(none.HasSoundFont());
  // Filled with 1.0, so a Render that left the buffer untouched would fail the zero peak.
  std::vector<float> block(2 * kBlock, 1.0f);
  none.Render(block.data(), kBlock);
  EXPECT_EQ(Peak(block), 0.0f);
}

}  // namespace
}  // namespace vor::platform
