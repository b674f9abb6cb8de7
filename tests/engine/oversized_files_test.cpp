// A file far larger than any story holds is refused by its reader before any memory is
// taken: sparse files of 8 GB cost no disk and would cost 8 GB of memory if read.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/errors.h"
#include "engine/script_encoding.h"
#include "media/jpeg_decoder.h"
#include "media/music.h"
#include "media/music_commands.h"
#include "media/picture_files.h"
#include "media/picture_messages.h"
#include "media/sound_device.h"
#include "media/sound_effects.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

// 8 × 2^30 bytes. An empty file resized to this length stays sparse where the file system allows.
constexpr std::uintmax_t kEightGigabytes = std::uintmax_t{8} << 30;

// Writes an empty file at the relative path, then extends it to 8 GB without writing any data.
void Sparse(const test::TempDir& dir, const std::string& relative) {
  std::filesystem::resize_file(dir.Write(relative, ""), kEightGigabytes);
}

// Remembers whether it was handed anything to play.
class WatchingSound : public SoundDevice {
 public:
  // Assigns and returns true, so a call is both recorded and reported as started.
  bool Play(std::string, bool) override { return played = true; }
  void Stop() override {}
  bool Sounding() override { return false; }
  bool played = false;
};

TEST(OversizedFiles, EachReaderRefusesWithItsFormatsMessage) {
  test::TempDir dir;
  struct Case {
    const char* file;
    std::string message;
  } cases[] = {
      {"dat/huge.jpg", JpegTooLargeMessage()},
      {"dat/huge.bmp", messages::kBadBitmap},
      {"dat/huge.ico", messages::kBadIcon},
      {"dat/huge.wmf", messages::kBadMetafile},
      {"dat/huge.emf", messages::kBadMetafile},
  };
  for (const Case& c : cases) {
    Sparse(dir, c.file);
    std::string name = c.file;
    // Turns "dat/" into "dat\", the separator the loader's paths are written with.
    name.replace(3, 1, "\\");
    try {
      // A successful load counts as a failure. The catch compares the whole message, not a prefix.
      LoadPicture(name, std::nullopt);
      ADD_FAILURE() << c.file << " loaded";
    } catch (const PictureError& error) {
      EXPECT_EQ(error.what(), c.message) << c.file;
    }
  }
}

TEST(OversizedFiles, AScriptIsRefusedAsTooLargeToRead) {
  test::TempDir dir;
  Sparse(dir, "dat/1.txt");
  try {
    ReadScriptFile("dat\\1.txt");
    ADD_FAILURE() << "read";
  } catch (const InOutError& error) {
    EXPECT_EQ(error.Code(), InOutError::kTooLarge);
  }
}

TEST(OversizedFiles, MusicAndEffectsStaySilent) {
  test::TempDir dir;
  Sparse(dir, "dat/huge.mid");
  Sparse(dir, "dat/huge.wav");
  // The 8 GB MIDI file is opened through the MCI string call.
  EXPECT_EQ(mciSendStringA("open dat\\huge.mid alias Midi1", nullptr, 0, nullptr), 275u) << "as a missing file";

  WatchingSound sound;
  SoundDevice& before = Sound();
  // Swaps in the watcher and puts the previous device back afterwards. A failed EXPECT does not
  // return, so the restore still runs.
  UseSoundDevice(sound);
  EXPECT_FALSE(sndPlaySoundA("dat\\huge.wav", SND_ASYNC | SND_NODEFAULT));
  EXPECT_FALSE(sound.played) << "the bytes never reach the device";
  UseSoundDevice(before);
}

}  // namespace
}  // namespace vor
