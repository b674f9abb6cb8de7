/*
 * Drives the text command interface mciSendStringA the way the player does and checks each numeric
 * result and reply text. Send hands over a zeroed 32-byte buffer with a length below its size, so
 * the reply always ends in a terminator. Mode asks only for the playback mode and ignores the
 * result code. The fixture writes MIDI files and one non-MIDI file into a temporary folder. After
 * every test it closes Midi1, open or not, and releases audio, so no test sees a device left open
 * by another.
 */
#include "media/music_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/devices.h"
#include "tests/support/midi_file.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

// One command of the table, with the result code and reply text it must give; length is what Send
// passes as the buffer size.
struct Step {
  const char* command;
  std::uint32_t code;
  const char* reply;  // what a status leaves in the buffer
  unsigned length = 31;
};

std::string Send(const char* command, std::uint32_t& code, unsigned length = 31) {
  char buffer[32] = {};
  code = mciSendStringA(command, buffer, length, nullptr);
  return buffer;
}

std::string Mode() {
  std::uint32_t code = 0;
  return Send("status Midi1 mode", code);
}

class MciTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("dat/song.mid", test::MidiFile(0, 480, {test::OneNote(96000)}));  // 100 s
    dir_.Write("dat/short.mid", test::MidiFile(0, 480, {test::OneNote(96)}));    // 0.1 s
    dir_.Write("dat/my alias.mid", test::MidiFile(0, 480, {test::OneNote(96)}));
    dir_.Write("dat/junk.mid", "this is no music");
  }
  void TearDown() override {
    mciSendStringA("close Midi1", nullptr, 0, nullptr);
    test::ReleaseAudio();
  }
  test::TempDir dir_;
};

TEST_F(MciTest, UnderstandsTheCommandsThePlayerSends) {
  // The steps run in order and share the device's state. Commands match without regard to case,
  // and a second open of an alias already open fails. An open without an alias is refused. A
  // length of 4 leaves room for three characters and the terminator, so the mode comes back cut to
  // "pla" with a result code of its own.
  const Step steps[] = {
      {"status Midi1 mode", 263, ""},  // nothing open
      {"", 267, ""},
      {"rewind Midi1", 261, ""},
      {"open dat\\missing.mid alias Midi1", 275, ""},
      {"open dat\\junk.mid alias Midi1", 296, ""},
      {"open dat\\song.mid", 273, ""},
      {"open dat\\song.mid alias Midi1", 0, ""},
      {"OPEN dat\\song.mid ALIAS midi1", 289, ""},
      {"status Midi1 mode", 0, "stopped"},  // open, not yet started
      {"play Midi2 notify", 263, ""},
      {"play Midi1 sideways", 259, ""},
      {"status Midi1 position", 259, ""},
      {"Play MIDI1 Notify", 0, ""},
      {"status Midi1 mode", 0, "playing"},
      {"status Midi1 mode", 268, "pla", 4},
      {"play Midi1 from 0", 0, ""},
      {"status midi1 MODE", 0, "playing"},
      {"close Midi1", 0, ""},
      {"close Midi1", 263, ""},
      {"open dat\\my alias.mid alias Midi1", 0, ""},  // the last " alias " names the device
      {"close Midi1", 0, ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    std::uint32_t code = 0;
    EXPECT_EQ(Send(step.command, code, step.length), step.reply);
    EXPECT_EQ(code, step.code);
  }
}

TEST_F(MciTest, ReportsStoppedOncePlaybackHasPassedTheEnd) {
  ASSERT_EQ(mciSendStringA("open dat\\short.mid alias Midi1", nullptr, 0, nullptr), 0u);
  ASSERT_EQ(mciSendStringA("play Midi1 notify", nullptr, 0, nullptr), 0u);
  // Whether a device consumes the samples or the wall clock stands in, the end comes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls every 10 ms for at most 10 s; short.mid lasts 0.1 s, so the loop normally ends long
  // before the deadline.
  while (Mode() == "playing" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Mode(), "stopped");
  // Once the piece has passed its end, "play from 0" must start it again rather than leave it
  // stopped.
  ASSERT_EQ(mciSendStringA("play Midi1 from 0", nullptr, 0, nullptr), 0u);
  EXPECT_EQ(Mode(), "playing");
}

}  // namespace
}  // namespace vor
