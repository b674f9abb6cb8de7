#include "media/midi_sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/devices.h"
#include "tests/support/midi_file.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

using test::MidiFile;
using test::MidiTrack;

constexpr int kRate = 44100;
constexpr int kBlock = 512;

// The real synthesiser where the build has one; without it the sequencer only keeps
// time, and the checks of sound skip.
MidiOutput* Synth() { return test::Synthesizer(kRate); }
bool HasSoundFont() { return test::SynthesizerHasSoundFont(kRate); }

std::shared_ptr<const MidiPiece> Piece(const std::string& bytes) {
  auto piece = ParseStandardMidiFile(bytes);
  EXPECT_TRUE(piece);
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
  while (sequencer.Playing() && run.stoppedAfter < 600u * kRate) {
    sequencer.Render(block.data(), kBlock);
    run.stoppedAfter += kBlock;
    run.peakWhilePlaying = std::max(run.peakWhilePlaying, Peak(block));
  }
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
  return {
      {"type 0, default tempo", MidiFile(0, 480, {test::OneNote(960)}), 1.0},
      {"type 0, odd tick count", MidiFile(0, 96, {test::OneNote(37)}), 37 * 0.5 / 96},
      {"type 1, tempo change", MidiFile(1, 480, {conductor, melody}), 1.5},
  };
}

TEST(MidiSequencerTest, StopsRightAfterTheLastEventNotAfterTheTails) {
  for (const StopCase& c : StopCases()) {
    SCOPED_TRACE(c.name);
    MidiSequencer sequencer(Synth(), kRate);
    sequencer.Load(Piece(c.file));
    const auto end = static_cast<std::uint64_t>(std::llround(c.seconds * kRate));
    EXPECT_EQ(sequencer.EndSample(), end);
    const Rendered run = RenderUntilStopped(sequencer);
    EXPECT_GE(run.stoppedAfter, end);
    EXPECT_LT(run.stoppedAfter, end + kBlock);
    if (HasSoundFont()) {
      EXPECT_GT(run.peakWhilePlaying, 0.01f);
      EXPECT_GT(run.peakJustAfter, 0.0f) << "the note's release still sounds";
    }
  }
}

TEST(MidiSequencerTest, TruncatedPieceEndsWithItsLastSurvivingEvent) {
  MidiTrack track;
  track.Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 0}).Event(480, {0x90, 62, 100}).End(480);
  const std::string whole = MidiFile(0, 480, {track});
  MidiSequencer sequencer(Synth(), kRate);
  sequencer.Load(Piece(whole.substr(0, whole.size() - 6)));
  const Rendered run = RenderUntilStopped(sequencer);
  EXPECT_GE(run.stoppedAfter, kRate / 2u);
  EXPECT_LT(run.stoppedAfter, kRate / 2u + kBlock);
}

TEST(MidiSequencerTest, RestartsFromTheBeginningAndKeepsTimeWithoutASynthesiser) {
  MidiSequencer sequencer(nullptr, kRate);
  sequencer.Load(Piece(MidiFile(0, 480, {test::OneNote(480)})));
  EXPECT_FALSE(sequencer.Playing()) << "loaded, not started";
  sequencer.Play();
  sequencer.Advance(kRate / 2 - 1);
  EXPECT_TRUE(sequencer.Playing());
  sequencer.Advance(1);
  EXPECT_FALSE(sequencer.Playing());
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
  MidiSequencer sequencer(Synth(), kRate);
  sequencer.Load(Piece(std::string(std::istreambuf_iterator<char>(in), {})));
  ASSERT_GT(sequencer.EndSample(), 0u);
  const Rendered run = RenderUntilStopped(sequencer);
  EXPECT_GE(run.stoppedAfter, sequencer.EndSample());
  EXPECT_LT(run.stoppedAfter, sequencer.EndSample() + kBlock);
  if (HasSoundFont()) {
    EXPECT_GT(run.peakWhilePlaying, 0.01f);
  }
}

// What the sequencer sends, each at the frame of the output where it took effect.
class RecordingOutput : public MidiOutput {
 public:
  struct Entry {
    std::uint64_t frame;
    int status;  // -1: a reset
    int data1, data2;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> log;
  std::uint64_t frames = 0;

  void Send(const MidiMessage& m) override { log.push_back({frames, m.status, m.data1, m.data2}); }
  void Reset() override { log.push_back({frames, -1, 0, 0}); }
  void Render(float* out, int count) override {
    std::fill(out, out + 2 * static_cast<std::size_t>(count), 0.25f);
    frames += static_cast<std::uint64_t>(count);
  }
  // The entries from `from` (inclusive) to `to` (exclusive), timed from `from`.
  std::vector<Entry> Between(std::uint64_t from, std::uint64_t to) const {
    std::vector<Entry> out;
    for (Entry e : log)
      if (e.frame >= from && e.frame < to) out.push_back({e.frame - from, e.status, e.data1, e.data2});
    return out;
  }
};

// A piece that changes tempo, program, controllers and pitch on the way and holds a
// note right up to its end, so that a round that kept any of it would show.
std::string ChangingPiece() {
  MidiTrack conductor;
  conductor.Tempo(0, 400000).Tempo(480, 250000).End(480);
  MidiTrack music;
  music.Event(0, {0xC0, 0}).Event(0, {0x90, 60, 100})
      .Event(240, {0xB0, 7, 40}).Event(0, {0xC0, 40}).Event(0, {0xE0, 0, 80})
      .Event(240, {0x80, 60, 0}).Event(0, {0x90, 64, 127})
      .Event(480, {0x80, 64, 0}).End(0);
  return MidiFile(1, 480, {conductor, music});
}

TEST(MidiSequencerLoopTest, GoesRoundOnTheSampleAfterItsEndWithTheEventsOfAFreshStart) {
  RecordingOutput output;
  MidiSequencer sequencer(&output, kRate);
  sequencer.Load(Piece(ChangingPiece()));
  sequencer.SetLooping(true);
  const std::uint64_t end = sequencer.EndSample();
  ASSERT_EQ(end, static_cast<std::uint64_t>(std::llround(0.65 * kRate)));
  output.log.clear();
  sequencer.PlayFromStart();
  std::vector<float> block(2 * kBlock);
  while (output.frames < 2 * end + end / 2) {
    sequencer.Render(block.data(), kBlock);
    EXPECT_TRUE(sequencer.Playing());
  }
  EXPECT_EQ(sequencer.Rounds(), 2u);
  EXPECT_EQ(sequencer.Position(), output.frames - 2 * end);

  // Each round: the note-off that falls on the end, then exactly a fresh start.
  const auto fresh = output.Between(0, end);
  ASSERT_EQ(fresh.front(), (RecordingOutput::Entry{0, -1, 0, 0})) << "a fresh start resets first";
  std::vector<RecordingOutput::Entry> round{{0, 0x80, 64, 0}};
  round.insert(round.end(), fresh.begin(), fresh.end());
  EXPECT_EQ(output.Between(end, 2 * end), round);
  const auto third = output.Between(2 * end, output.frames);
  EXPECT_EQ(third.size(), 7u) << "up to the middle of the piece";
  EXPECT_EQ(third, std::vector(round.begin(), round.begin() + static_cast<std::ptrdiff_t>(third.size())));
}

TEST(MidiSequencerLoopTest, StopsAtItsEndOnceLoopingIsOffAndALoadClearsIt) {
  RecordingOutput output;
  MidiSequencer sequencer(&output, kRate);
  sequencer.Load(Piece(ChangingPiece()));
  sequencer.SetLooping(true);
  sequencer.Load(Piece(ChangingPiece()));
  EXPECT_FALSE(sequencer.Looping());
  sequencer.SetLooping(true);
  sequencer.SetLooping(false);
  const Rendered run = RenderUntilStopped(sequencer);
  EXPECT_EQ(run.stoppedAfter, sequencer.EndSample() / kBlock * kBlock + kBlock);
  EXPECT_EQ(sequencer.Rounds(), 0u);
}

TEST(MidiSequencerLoopTest, KeepsTimeRoundAndRoundWithoutASynthesiser) {
  MidiSequencer sequencer(nullptr, kRate);
  sequencer.Load(Piece(MidiFile(0, 480, {test::OneNote(480)})));  // 0.5 s
  sequencer.SetLooping(true);
  sequencer.Play();
  sequencer.Advance(7 * kRate / 2 + 100);  // seven rounds and 100 frames
  EXPECT_TRUE(sequencer.Playing());
  EXPECT_EQ(sequencer.Rounds(), 7u);
  EXPECT_EQ(sequencer.Position(), 100u);
}

TEST(MidiSequencerLoopTest, APieceWithoutLengthStopsInsteadOfGoingRound) {
  MidiTrack empty;
  empty.End(0);
  MidiSequencer sequencer(nullptr, kRate);
  sequencer.Load(Piece(MidiFile(0, 480, {empty})));
  sequencer.SetLooping(true);
  sequencer.Play();
  EXPECT_FALSE(sequencer.Playing());
}

// `notes` notes struck together and released 250 ticks later, at 1 ms a quarter note
// and 480 ticks to it: a piece of 23 samples.
std::string BurstOfNotes(int notes) {
  const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
  MidiTrack track;
  track.Tempo(0, 1000);
  for (int i = 0; i < notes; ++i) track.Event(0, {byte(0x90 | i % 16), byte(36 + i % 64), 100});
  for (int i = 0; i < notes; ++i) track.Event(i == 0 ? 250 : 0, {byte(0x80 | i % 16), byte(36 + i % 64), 0});
  return MidiFile(0, 480, {track.End(0)});
}

// However a looping piece is made, the synthesiser is asked for at most 20,000 events
// and 100 fresh starts a second (a tiny piece rests after its end), and one block of
// the device never holds more than its share of that and one round; the piece still
// goes round for ever.
TEST(MidiSequencerLoopTest, ATinyLoopingPieceBoundsTheWorkPerBlock) {
  const struct Case {
    const char* name;
    int notes;
  } cases[] = {{"4,000 notes in 23 samples", 4000}, {"one note of 23 samples", 1}};
  constexpr int kSeconds = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingOutput output;
    MidiSequencer sequencer(&output, kRate);
    sequencer.Load(Piece(BurstOfNotes(c.notes)));
    ASSERT_EQ(sequencer.EndSample(), 23u);
    const std::size_t eventsPerRound = 2 * static_cast<std::size_t>(c.notes);
    sequencer.SetLooping(true);
    sequencer.PlayFromStart();
    std::vector<float> block(2 * kBlock);
    std::size_t events = 0, resets = 0, mostInABlock = 0;
    const std::size_t mostEvents = 20000u * kSeconds + eventsPerRound;
    for (std::size_t seen = output.log.size(); output.frames < kSeconds * kRate && events <= mostEvents;
         seen = output.log.size()) {
      sequencer.Render(block.data(), kBlock);
      const auto sent = std::count_if(output.log.begin() + static_cast<std::ptrdiff_t>(seen), output.log.end(),
                                      [](const RecordingOutput::Entry& e) { return e.status >= 0; });
      events += static_cast<std::size_t>(sent);
      resets += output.log.size() - seen - static_cast<std::size_t>(sent);
      mostInABlock = std::max(mostInABlock, static_cast<std::size_t>(sent));
    }
    EXPECT_TRUE(sequencer.Playing());
    EXPECT_GE(sequencer.Rounds(), 2u);
    EXPECT_LE(events, mostEvents);
    EXPECT_LE(resets, 100u * kSeconds + 1);
    EXPECT_LE(mostInABlock, 20000u * kBlock / kRate + eventsPerRound);
    EXPECT_GE(events, sequencer.Rounds() * eventsPerRound) << "every round plays the whole piece";
  }
}

// Rendered by the real synthesiser: the held note's sound runs through every loop point
// without a break, where a restart by the poll left up to 100 ms of silence.
TEST(MidiSequencerLoopTest, NoSilenceAtTheLoopPoint) {
  if (!HasSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  MidiTrack held;
  held.Event(0, {0xC0, 16}).Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 0}).End(0);  // organ, 0.5 s
  MidiSequencer sequencer(Synth(), kRate);
  sequencer.Load(Piece(MidiFile(0, 480, {held})));
  sequencer.SetLooping(true);
  sequencer.PlayFromStart();
  const std::uint64_t end = sequencer.EndSample();
  std::vector<float> samples(2 * (3 * end));
  for (std::uint64_t done = 0; done < 3 * end; done += kBlock)
    sequencer.Render(samples.data() + 2 * done, static_cast<int>(std::min<std::uint64_t>(kBlock, 3 * end - done)));
  constexpr std::uint64_t kWindow = 64;  // 1.5 ms
  for (std::uint64_t point : {end, 2 * end}) {
    for (std::uint64_t at = point - 2048; at < point + 2048; at += kWindow) {
      const auto first = samples.begin() + static_cast<std::ptrdiff_t>(2 * at);
      EXPECT_GT(Peak(std::vector<float>(first, first + 2 * kWindow)), 0.001f) << "frame " << at;
    }
  }
}

}  // namespace
}  // namespace vor
