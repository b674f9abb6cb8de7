/*
 * Checks the music layer the player calls. MidiPlay opens and starts a piece and marks it in use,
 * and MidiClose ends it. MidiPoll is the periodic check that restarts a looping piece that has
 * stopped and closes one that does not loop. Results are read through MidiInUse and through the
 * command interface's mode reply for the Midi1 alias.
 */
#include "media/music.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "media/music_commands.h"
#include "media/music_device.h"
#include "tests/support/devices.h"
#include "tests/support/midi_file.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

// The device's answer to the poll's question, or the error when nothing is open.
std::string Mode(std::uint32_t* code = nullptr) {
  char reply[32] = {};
  const std::uint32_t result = mciSendStringA("status Midi1 mode", reply, 31, nullptr);
  if (code) *code = result;
  return reply;
}

// Waits up to 10 s, in 10 ms steps, then requires the stopped mode; short.mid's 48 ticks at 480 a
// quarter, with the default half-second quarter, make 50 ms.
void WaitUntilStopped() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Mode() != "stopped" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(Mode(), "stopped");
}

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("dat/short.mid", test::MidiFile(0, 480, {test::OneNote(48)})); }  // 50 ms
  void TearDown() override {
    MidiClose();
    test::ReleaseAudio();
  }
  test::TempDir dir_;
};

TEST_F(MusicTest, ALoopingPieceGoesRoundByItselfSoThePollFindsItPlaying) {
  MidiPlay("dat\\short.mid", true);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // six rounds
  EXPECT_EQ(Mode(), "playing");
  MidiPoll();
  EXPECT_EQ(Mode(), "playing");
  EXPECT_EQ(MidiInUse, 1);
}

TEST_F(MusicTest, PollRestartsALoopingPieceThatHasStopped) {
  MidiPlay("dat\\short.mid", true);
  EXPECT_EQ(MidiFileName, "dat\\short.mid");
  // With looping turned off on the device, the piece stops at its end, so the poll rather than the
  // device has to restart it.
  Music().SetLooping(false);  // as a device that does not go round by itself
  WaitUntilStopped();
  MidiPoll();
  EXPECT_EQ(Mode(), "playing");
  EXPECT_EQ(MidiInUse, 1);
}

TEST_F(MusicTest, PollClosesAPieceThatDoesNotLoop) {
  MidiPlay("dat\\short.mid", false);
  WaitUntilStopped();
  MidiPoll();
  EXPECT_EQ(MidiInUse, 0);
  std::uint32_t code = 0;
  Mode(&code);
  // Once the poll has closed the piece, the mode query fails with the same result the command
  // table expects when nothing is open.
  EXPECT_EQ(code, 263u) << "closed";
}

TEST_F(MusicTest, MissingFileIsSilentAndThePollDoesNothing) {
  // A file that cannot be opened still leaves MidiInUse at 1; the poll then finds nothing to
  // restart or close.
  MidiPlay("dat\\missing.mid", true);
  EXPECT_EQ(MidiInUse, 1);
  MidiPoll();
  EXPECT_EQ(MidiInUse, 1);
  MidiClose();
  MidiClose();  // harmless when nothing is open
  EXPECT_EQ(MidiInUse, 0);
}

}  // namespace
}  // namespace vor
