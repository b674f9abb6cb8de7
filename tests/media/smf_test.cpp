/*
 * Builds Standard MIDI Files with the test helpers and checks what ParseStandardMidiFile makes of
 * them. The result holds channel messages in time order, each with its time in microseconds, and
 * the length of the piece. SysEx and non-tempo meta events do not appear as messages. Tempo
 * changes in one track time the events of every track, and a cut-off file yields whatever was read
 * before the cut.
 */
#include "media/smf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/midi_file.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

using test::MidiFile;
using test::MidiTrack;

std::vector<double> TimesOf(const MidiPiece& piece) {
  std::vector<double> times;
  for (const MidiMessage& m : piece.messages) times.push_back(m.micros);
  return times;
}

TEST(SmfTest, Format0WithRunningStatusSysExAndMetaEvents) {
  MidiTrack track;
  track.Event(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7})  // GM on, skipped
      .Event(0, {0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g'})      // track name, skipped
      .Event(0, {0x90, 60, 100})
      .Event(0, {64, 100})  // running status
      .Event(480, {60, 0})
      .Event(0, {64, 0})
      .End(480);
  // At 480 ticks a quarter and the default 500000 µs quarter, tick 480 is 500000 µs, and the end
  // of track at tick 960 is 1000000 µs.
  const auto piece = ParseStandardMidiFile(MidiFile(0, 480, {track}));
  ASSERT_TRUE(piece);
  ASSERT_EQ(piece->messages.size(), 4u);
  EXPECT_EQ(piece->messages[1].status, 0x90);
  EXPECT_EQ(piece->messages[1].data1, 64);
  EXPECT_EQ(TimesOf(*piece), (std::vector<double>{0, 0, 500000, 500000}));
  EXPECT_DOUBLE_EQ(piece->lengthMicros, 1000000);  // the end of track counts
}

TEST(SmfTest, Format1MergesTracksUnderOneTempoMap) {
  MidiTrack conductor;
  conductor.Tempo(0, 1000000).Tempo(480, 250000).End(0);  // 1 s per quarter, then 0.25 s
  MidiTrack melody;
  melody.Event(0, {0x91, 60, 90}).Event(480, {0x81, 60, 0}).Event(0, {0xC1, 5}).Event(960, {0x91, 62, 90}).End(0);
  const auto piece = ParseStandardMidiFile(MidiFile(1, 480, {conductor, melody}));
  ASSERT_TRUE(piece);
  // The program change at tick 480 keeps its place after the note off of the same track. The last
  // note on, at tick 1440, lies 960 ticks (two quarters at 0.25 s) past the tempo change: 1000000
  // + 500000.
  EXPECT_EQ(TimesOf(*piece), (std::vector<double>{0, 1000000, 1000000, 1500000}));
  EXPECT_EQ(piece->messages[2].status, 0xC1);
  EXPECT_DOUBLE_EQ(piece->lengthMicros, 1500000);
}

TEST(SmfTest, SmpteDivisionCountsFramesNotTempo) {
  MidiTrack track;
  track.Tempo(0, 250000).Event(0, {0x90, 60, 100}).Event(100, {0x80, 60, 0}).End(0);
  const auto piece = ParseStandardMidiFile(MidiFile(0, 0xE764, {track}));  // 25 fps, 100 ticks a frame
  ASSERT_TRUE(piece);
  // 25 frames of 100 ticks make 2500 ticks a second, so 100 ticks are 40000 µs whatever the tempo
  // event says.
  EXPECT_DOUBLE_EQ(piece->lengthMicros, 40000);
}

TEST(SmfTest, TruncatedFileKeepsWhatWasRead) {
  MidiTrack track;
  track.Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 0}).Event(480, {0x90, 62, 100}).End(480);
  const std::string whole = MidiFile(0, 480, {track});
  // Cut inside the third event: the first two survive, the end is the last one read.
  const std::string cut = whole.substr(0, whole.size() - 6);
  const auto piece = ParseStandardMidiFile(cut);
  ASSERT_TRUE(piece);
  // The note off at tick 480 is the last event read, so both the times and the length stop at
  // 500000 µs.
  EXPECT_EQ(TimesOf(*piece), (std::vector<double>{0, 500000}));
  EXPECT_DOUBLE_EQ(piece->lengthMicros, 500000);
}

TEST(SmfTest, RejectsWhatIsNoMidiFile) {
  const std::string header = MidiFile(0, 480, {});
  // Each input must be rejected: no bytes, a RIFF header, a header cut to 10 of its 14 bytes, a
  // complete header with no track chunk, and a division of 0 ticks a quarter.
  for (const std::string& bytes : {std::string(), std::string("RIFF1234"), header.substr(0, 10),
                                   header /* no track */, MidiFile(0, 0, {test::OneNote(1)})}) {
    EXPECT_FALSE(ParseStandardMidiFile(bytes)) << bytes.size();
  }
}

TEST(SmfTest, CorpusFilesParseOrFailCleanly) {
  const std::filesystem::path folder = test::TestData("midi");
  if (folder.empty()) GTEST_SKIP() << "no MIDI corpus";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto piece = ParseStandardMidiFile(bytes);
    const std::string name = entry.path().filename().string();
    // Files with these prefixes must parse with a length above zero; every other file only has to
    // come back without a crash, parsed or not.
    if (name.rfind("Avgvst_", 0) == 0 || name.rfind("Yubatake_", 0) == 0 || name.rfind("MIDIOk", 0) == 0) {
      ASSERT_TRUE(piece) << name;
      EXPECT_GT(piece->lengthMicros, 0) << name;
    }
  }
}

}  // namespace
}  // namespace vor
