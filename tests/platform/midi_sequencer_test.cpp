/*
 * Drives MidiSequencer the way the audio device does. Load takes a shared parsed piece, and
 * PlayFromStart or Play starts it. Render or Advance then moves time on in frames, while Playing
 * reports whether events remain. The tests check that playing stops in the block that reaches
 * EndSample, the frame of the last event, and not when release tails die away. They also check
 * that timing works with no synthesiser. Sound is only required when the shared MidiSynth found a
 * SoundFont.
 */
#include "platform/midi_sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/midi_synth.h"
#include "tests/support/midi_file.h"
#include "tests/support/temp_dir.h"

namespace vor::platform {
namespace {

using test::MidiFile;
using test::MidiTrack;

constexpr int kRate = 44100;
constexpr int kBlock = 512;

// One synthesiser for the whole suite, as the player has one per run.
MidiSynth& Synth() {
  static MidiSynth synth(kRate);
  return synth;
}

std::shared_ptr<const MidiPiece> Piece(const std::string& bytes) {
  auto piece = ParseStandardMidiFile(bytes);
  EXPECT_TRUE(piece);
  // A file that fails to parse records a test failure and still yields an empty piece, so the
  // sequencer calls that follow can run.
  return std::make_shared<const MidiPiece>(piece ? std::move(*piece) : MidiPiece{});
}

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

struct Rendered {
  std::uint64_t stoppedAfter = 0;  // frames rendered when Playing() first turned false
  float peakWhilePlaying = 0;
  float peakJustAfter = 0;  // the block after the end: release tails
};

// Renders block by block, as the audio device does, until the piece has finished.
Rendered RenderUntilStopped(MidiSequencer& sequencer) {
  Rendered run;
  std::vector<float> block(2 * kBlock);
  sequencer.PlayFromStart();
  // Frames are counted in blocks of 512 stereo frames; a cap of 600 s of frames ends a piece that
  // never stops.
  while (sequencer.Playing() && run.stoppedAfter < 600u * kRate) {
    sequencer.Render(block.data(), kBlock);
    run.stoppedAfter += kBlock;
    run.peakWhilePlaying = std::max(run.peakWhilePlaying, Peak(block));
  }
  // One more block after Playing turns false captures what still sounds past the end.
  sequencer.Render(block.data(), kBlock);
  run.peakJustAfter = Peak(block);
  return run;
}

struct StopCase {
  const char* name;
  std::string file;
  double seconds;  // where the last event falls
};

std::vector<StopCase> StopCases() {
  MidiTrack conductor;
  conductor.Tempo(0, 250000).Tempo(960, 1000000).End(0);
  MidiTrack melody = test::OneNote(1440);  // 2 quarters at 0.25 s, 1 at 1 s
  // 960 ticks at 480 a quarter and the default 0.5 s quarter make 1.0 s. 37 ticks at 96 a quarter
  // make 37 · 0.5 / 96 ≈ 0.1927 s, which rounds to frame 8498.
  return {
      {"type 0, default tempo", MidiFile(0, 480, {test::OneNote(960)}), 1.0},
      {"type 0, odd tick count", MidiFile(0, 96, {test::OneNote(37)}), 37 * 0.5 / 96},
      {"type 1, tempo change", MidiFile(1, 480, {conductor, melody}), 1.5},
  };
}

TEST(MidiSequencerTest, StopsRightAfterTheLastEventNotAfterTheTails) {
  for (const StopCase& c : StopCases()) {
    SCOPED_TRACE(c.name);
    MidiSequencer sequencer(&Synth(), kRate);
    sequencer.Load(Piece(c.file));
    // For example, 1.5 s becomes frame 66150.
    const auto end = static_cast<std::uint64_t>(std::llround(c.seconds * kRate));
    EXPECT_EQ(sequencer.EndSample(), end);
    const Rendered run = RenderUntilStopped(sequencer);
    EXPECT_GE(run.stoppedAfter, end);
    // Stopping is seen a block at a time: for an end at 44100, 87 blocks make 44544 frames, which
    // lies inside [44100, 44612).
    EXPECT_LT(run.stoppedAfter, end + kBlock);
    if (Synth().HasSoundFont()) {
      EXPECT_GT(run.peakWhilePlaying, 0.01f);
      EXPECT_GT(run.peakJustAfter, 0.0f) << "the note's release still sounds";
    }
  }
}

TEST(MidiSequencerTest, TruncatedPieceEndsWithItsLastSurvivingEvent) {
  MidiTrack track;
  track.Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 0}).Event(480, {0x90, 62, 100}).End(480);
  const std::string whole = MidiFile(0, 480, {track});
  MidiSequencer sequencer(&Synth(), kRate);
  sequencer.Load(Piece(whole.substr(0, whole.size() - 6)));
  const Rendered run = RenderUntilStopped(sequencer);
  // The last surviving event, the note off at tick 480, falls at 0.5 s, frame 22050.
  EXPECT_GE(run.stoppedAfter, kRate / 2u);
  EXPECT_LT(run.stoppedAfter, kRate / 2u + kBlock);
}

TEST(MidiSequencerTest, RestartsFromTheBeginningAndKeepsTimeWithoutASynthesiser) {
  MidiSequencer sequencer(nullptr, kRate);
  sequencer.Load(Piece(MidiFile(0, 480, {test::OneNote(480)})));
  EXPECT_FALSE(sequencer.Playing()) << "loaded, not started";
  sequencer.Play();
  // The note lasts 480 ticks, 0.5 s or 22050 frames; one frame short of that the piece still
  // plays, and the next frame ends it.
  sequencer.Advance(kRate / 2 - 1);
  EXPECT_TRUE(sequencer.Playing());
  sequencer.Advance(1);
  EXPECT_FALSE(sequencer.Playing());
  // Play continues from the current position, so at the end nothing remains; only PlayFromStart
  // rewinds to frame 0.
  sequencer.Play();  // from the end: nothing left to play
  EXPECT_FALSE(sequencer.Playing());
  sequencer.PlayFromStart();
  EXPECT_TRUE(sequencer.Playing());
  EXPECT_EQ(sequencer.Position(), 0u);
}

TEST(MidiSequencerTest, RealSongPlaysToItsEnd) {
  const std::filesystem::path file = test::TestData("midi/Avgvst_Lullaby.mid");
  if (file.empty()) GTEST_SKIP() << "no MIDI corpus";
  std::ifstream in(file, std::ios::binary);
  MidiSequencer sequencer(&Synth(), kRate);
  sequencer.Load(Piece(std::string(std::istreambuf_iterator<char>(in), {})));
  ASSERT_GT(sequencer.EndSample(), 0u);
  const Rendered run = RenderUntilStopped(sequencer);
  EXPECT_GE(run.stoppedAfter, sequencer.EndSample());
  EXPECT_LT(run.stoppedAfter, sequencer.EndSample() + kBlock);
  if (Synth().HasSoundFont()) {
    EXPECT_GT(run.peakWhilePlaying, 0.01f);
  }
}

}  // namespace
}  // namespace vor::platform

namespace vor::platform {
namespace {

TEST(MidiSynthTest, LoadsTheInstalledSoundFontOrStaysSilent) {
  const std::string soundFont = FindSoundFont();
  if (soundFont.empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  EXPECT_TRUE(Synth().HasSoundFont()) << soundFont;
  MidiSynth none(kRate, "/nonexistent/none.sf2");
  EXPECT_FALSE(none.HasSoundFont());
  // The block is filled with 1.0 first, so a peak of 0 shows that Render overwrites it with
  // silence rather than leaving it as it was.
  std::vector<float> block(2 * kBlock, 1.0f);
  none.Render(block.data(), kBlock);
  EXPECT_EQ(Peak(block), 0.0f);
}

}  // namespace
}  // namespace vor::platform
