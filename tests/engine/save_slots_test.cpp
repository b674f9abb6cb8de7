/*
 * Tests the save slots. SaveToSlot writes the engine's state to saveN.dat as a fixed 2776-byte
 * record, and LoadFromSlot reads it back, measures it against the script now on disk, and restores
 * the page, menu, picture and music. Both go through the data menu, which OpenDataMenu opens only
 * while no step is pending and which a successful save or load closes. Records are checked against
 * a hand-made byte layout and cut to their fields. Damaged, hostile or unreadable records are
 * refused whole, leaving the engine, the slot file and the menu as they were.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "common/errors.h"
#include "engine/save_record.h"
#include "media/music.h"
#include "media/sound_effects.h"
#include "media/music_device.h"
#include "tests/support/midi_file.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/media_fixtures.h"

namespace vor::test {
namespace {

using SaveSlotsTest = EngineTest;

// A slot record laid out by hand from the byte table, to hold the encoder to it.
std::string HandMadeRecord() {
  // Numbers are little-endian 32-bit values. Texts are a length byte followed by their bytes, each
  // in a field of fixed size.
  std::string r(2776, '\0');
  auto int32 = [&](std::size_t at, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) r[at + b] = static_cast<char>(v >> (8 * b));
  };
  auto text = [&](std::size_t at, const std::string& s) {
    r[at] = static_cast<char>(s.size());
    r.replace(at + 1, s.size(), s);
  };
  // Position 7, the entry after the menu lines, which the load below restores.
  int32(0, 7);
  int32(260, 0);
  r[264] = 0;
  for (int k = 0; k < 8; ++k) {
    r[265 + k] = k < 2 ? 1 : 0;
    int32(1240 + 4 * k, k < 4 ? 195 : 96);
  }
  text(280, "Leave");
  text(280 + 64, "Stay");
  text(1300, "@out");
  text(1300 + 64, "@in");
  r[2260] = 1;
  text(2261, "room.bmp");
  text(2517, "rain.mid");
  return r;
}

// The offset of the first byte where two records differ, -1 when they are the same.
long FirstDifference(const std::string& a, const std::string& b) {
  // When one record is a prefix of the other, the result is the shorter one's length.
  if (a == b) return -1;
  const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<long>(at.first - a.begin());
}

TEST_F(SaveSlotsTest, RecordMatchesTheByteTableAndLoadsBack) {
  dir.Write("dat/room.bmp", BmpFile(4, 2, 0x336699));
  LoadStory({"@start", "#Cg room.bmp", "#Midi rain.mid", "It is raining.", "", "Leave@out", "Stay@in", "@out", "gone",
             "@in", "stayed"});
  AdvanceScript();
  while (Engine.StepPending) AutoStepTick();
  AdvanceScript();  // the menu
  // The menu is open and no step is pending, so the data menu opens and the save records the open
  // menu.
  OpenDataMenu();
  EXPECT_TRUE(dataMenuPage.visible);
  SaveToSlot(1);
  EXPECT_FALSE(dataMenuPage.visible);
  EXPECT_EQ(FirstDifference(dir.Read("save1.dat"), HandMadeRecord()), -1);

  SelectChoice(0);
  AutoStepTick();
  ASSERT_EQ(messageLabel.caption, "gone\r\n");

  OpenDataMenu();
  // Only slot 1 has a file, so only its load button shows.
  EXPECT_TRUE(loadButtons[1].visible);
  EXPECT_FALSE(loadButtons[0].visible);
  LoadFromSlot(1);
  EXPECT_EQ(Engine.CurrentLine, 7);
  EXPECT_EQ(Engine.ChoiceActive, 1);
  EXPECT_EQ(VisibleCaptions(), (std::vector<std::string>{"Leave", "Stay"}));
  EXPECT_EQ(Engine.CurrentCg, "room.bmp");
  EXPECT_TRUE(pictureImage.visible);
  EXPECT_EQ(Engine.CurrentMidi, "rain.mid");
  EXPECT_FALSE(dataMenuPage.visible);
  SelectChoice(1);  // branches as it would have before the save
  AutoStepTick();
  EXPECT_EQ(messageLabel.caption, "stayed\r\n");
}

TEST_F(SaveSlotsTest, LongTextsAreCutByBytes) {
  LoadStory({"x"});
  Engine.MessageText = std::string(254, 'a') + "\x82\xa0";  // a double-byte character across the cut
  Engine.MessageLineCount = 3;
  Engine.ChoiceTargets[0] = "@" + std::string(70, 'b');
  choiceLabels[0].caption = std::string(62, 'c') + "\x82\xa0";
  SaveToSlot(0);
  const SaveRecord r = SaveRecord::Decode(dir.Read("save0.dat"));
  // Texts are cut by bytes, not characters. The message keeps 255 bytes and the caption 63, each
  // ending on the first byte of the split character. The 71-byte target keeps 63.
  EXPECT_EQ(r.MessageText, std::string(254, 'a') + "\x82");
  EXPECT_EQ(r.ChoiceTargets[0].size(), 63u);
  EXPECT_EQ(r.ChoiceCaptions[0], std::string(62, 'c') + "\x82");
  LoadFromSlot(0);
  EXPECT_EQ(messageLabel.caption, std::string(254, 'a') + "\x82");
  EXPECT_EQ(Engine.MessageLineCount, 3);
}

TEST_F(SaveSlotsTest, OversizedLengthBytesAreCutToTheirField) {
  LoadStory({"x"});
  std::string bytes(2776, '\0');
  // A length byte above its field's size reads only as many bytes as the field holds: 255 for the
  // message and 63 for caption 0.
  bytes[4] = static_cast<char>(255);
  bytes[280] = static_cast<char>(200);  // caption 0 claims more than its 63 bytes
  bytes.replace(281, 70, std::string(70, 'q'));
  dir.Write("save2.dat", bytes);
  LoadFromSlot(2);
  EXPECT_EQ(choiceLabels[0].caption, std::string(63, 'q'));
  EXPECT_EQ(Engine.MessageText.size(), 255u);
}

TEST_F(SaveSlotsTest, StoppedStorySavedAndLoadedStaysStopped) {
  LoadStory({"#Stop", "never"});
  AdvanceScript();
  SaveToSlot(0);
  ResetEngine();
  LoadFromSlot(0);
  // The click after the load does nothing, just as after #Stop.
  AdvanceScript();
  EXPECT_EQ(Engine.Stopped, 1);
  EXPECT_EQ(messageLabel.caption, "");
}

TEST_F(SaveSlotsTest, PendingStepKeepsTheMenuClosed) {
  LoadStory({"#Wave a.wav", "x"});
  // #Wave leaves a step pending, so OpenDataMenu keeps the play page showing.
  AdvanceScript();
  OpenDataMenu();
  EXPECT_FALSE(dataMenuPage.visible);
  EXPECT_TRUE(playPage.visible);
}

TEST_F(SaveSlotsTest, BadSlotFiles) {
  LoadStory({"x"});
  struct Case {
    const char* name;
    std::function<void()> make;
    int code;
  } cases[] = {
      {"missing", [] {}, 2},
      {"short", [&] { dir.Write("save0.dat", std::string(2775, '\0')); }, 100},
      {"folder", [&] { std::filesystem::create_directory(dir.Path() / "save0.dat"); }, 5},
  };
  for (const Case& c : cases) {
    // Each case starts from no slot file. Each throws InOutError with the listed code, the
    // 2775-byte file being one byte short of a record. The position set to 1 must survive every
    // case.
    std::filesystem::remove_all(dir.Path() / "save0.dat");
    c.make();
    Engine.CurrentLine = 1;
    try {
      LoadFromSlot(0);
      ADD_FAILURE() << c.name;
    } catch (const InOutError& e) {
      EXPECT_EQ(e.Code(), c.code) << c.name;
    }
    EXPECT_EQ(Engine.CurrentLine, 1) << "nothing changes: " << c.name;
  }
  std::filesystem::create_directory(dir.Path() / "save0.dat");
  OpenDataMenu();
  // A folder named like the slot file also hides the slot's load button.
  EXPECT_FALSE(loadButtons[0].visible) << "a folder is no slot file";
}

TEST_F(SaveSlotsTest, LongerSlotFileLoadsAndExtraBytesAreIgnored) {
  LoadStory({"a", "b", "c"});
  AdvanceScript();
  AdvanceScript();
  SaveToSlot(0);
  // Bytes past the 2776-byte record are ignored on load.
  dir.Write("save0.dat", dir.Read("save0.dat") + "trailing junk");
  ResetEngine();
  LoadFromSlot(0);
  EXPECT_EQ(Engine.CurrentLine, 2);
  EXPECT_EQ(messageLabel.caption, "a\r\nb\r\n");
}

// A file-size limit makes the disk look full, for root as for anyone.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // SIGXFSZ is ignored, so a write past the limit fails with an error instead of ending the test
    // process.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Only the soft limit changes; the hard limit is kept, so the destructor can restore the old
    // soft limit.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int);
};

TEST_F(SaveSlotsTest, FailedSaveKeepsTheOldSlotFile) {
  LoadStory({"x"});
  const std::string old = SaveRecord{}.Encode();
  dir.Write("save0.dat", old);
  OpenDataMenu();
  try {
    // The 1000-byte limit is below the record's 2776 bytes. The limit is lifted as the exception
    // leaves the try block, before the checks run.
    FileSizeLimit limit(1000);
    SaveToSlot(0);
    FAIL();
  } catch (const InOutError& e) {
    EXPECT_EQ(e.Code(), 101);
  }
  EXPECT_TRUE(dataMenuPage.visible) << "the data menu stays open";
  EXPECT_EQ(dir.Read("save0.dat"), old);
  // Any temporary file left by the failed write would raise this count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2) << "no stray temporary file";
}

TEST_F(SaveSlotsTest, AReadOnlySlotLoadsAndRefusesASave) {
  LoadStory({"a", "b"});
  AdvanceScript();
  SaveToSlot(0);
  const std::string saved = dir.Read("save0.dat");
  // With read-only access, the save is refused with code 5 and the file stays untouched, yet the
  // load still works.
  std::filesystem::permissions(dir.Path() / "save0.dat", std::filesystem::perms::owner_read);
  AdvanceScript();
  try {
    SaveToSlot(0);
    FAIL();
  } catch (const InOutError& e) {
    EXPECT_EQ(e.Code(), 5);
  }
  EXPECT_EQ(dir.Read("save0.dat"), saved);
  LoadFromSlot(0);
  EXPECT_EQ(messageLabel.caption, "a\r\n");
}

TEST_F(SaveSlotsTest, SaveIntoAFolderNamedLikeTheSlotIsRefused) {
  LoadStory({"x"});
  std::filesystem::create_directory(dir.Path() / "save1.dat");
  try {
    SaveToSlot(1);
    FAIL();
  } catch (const InOutError& e) {
    EXPECT_EQ(e.Code(), 5);
  }
}

TEST_F(SaveSlotsTest, PictureFailingDuringALoadKeepsTheMenuOpen) {
  dir.Write("dat/a.png", "x");
  LoadStory({"x"});
  Engine.CurrentCg = "a.png";
  Engine.CurrentMidi = "m.mid";
  SaveToSlot(0);
  OpenDataMenu();
  EXPECT_THROW(LoadFromSlot(0), PictureError);
  EXPECT_TRUE(dataMenuPage.visible);
  EXPECT_EQ(Engine.CurrentCg, "a.png");
}

// Records that no run of the story could have written are refused whole, with the
// program's own error, and the story goes on where it was.
TEST_F(SaveSlotsTest, HostileRecordsAreRefusedAndChangeNothing) {
  LoadStory({"a", "b", "Left@l", "Right@r", "@l", "c", "@r", "d"});  // 9 entries with the sentinel
  AdvanceScript();
  SaveRecord valid;
  // Position 4 with the menu open is the state just after the two menu lines.
  valid.CurrentLine = 4;
  valid.ChoiceActive = 1;
  valid.ChoiceVisible = {1, 1};
  valid.ChoiceCaptions = {"Left", "Right"};
  valid.ChoiceTargets = {"@l", "@r"};
  valid.ChoiceWidths = {96, 96, 96, 96, 96, 96, 96, 96};
  struct Case {
    const char* name;
    std::function<void(SaveRecord&)> spoil;
  } cases[] = {
      {"position below 0", [](SaveRecord& r) { r.CurrentLine = -1; }},
      {"lowest position", [](SaveRecord& r) { r.CurrentLine = INT32_MIN; }},
      {"stopped flag 2", [](SaveRecord& r) { r.Stopped = 2; }},
      {"menu flag 255", [](SaveRecord& r) { r.ChoiceActive = 255; }},
      {"visibility 2", [](SaveRecord& r) { r.ChoiceVisible[7] = 2; }},
      {"page count below 0", [](SaveRecord& r) { r.MessageLineCount = -1; }},
      {"page count past the page", [](SaveRecord& r) { r.MessageLineCount = 5; }},
      {"negative width", [](SaveRecord& r) { r.ChoiceWidths[0] = -1; }},
      {"huge width", [](SaveRecord& r) { r.ChoiceWidths[3] = INT32_MAX; }},
      {"open menu without captions", [](SaveRecord& r) { r.ChoiceCaptions = {}; }},
      {"open menu with nothing shown", [](SaveRecord& r) { r.ChoiceVisible = {}; }},
  };
  // Each spoiled record must be refused with the corrupt-save message. The menu stays open, and
  // the page, position and menu flag keep their values from before.
  OpenDataMenu();
  for (const Case& c : cases) {
    SaveRecord record = valid;
    c.spoil(record);
    dir.Write("save0.dat", record.Encode());
    try {
      LoadFromSlot(0);
      ADD_FAILURE() << "loaded: " << c.name;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "セーブデータが壊れています") << c.name;
    }
    EXPECT_EQ(Engine.CurrentLine, 1) << c.name;
    EXPECT_EQ(messageLabel.caption, "a\r\n") << c.name;
    EXPECT_EQ(Engine.ChoiceActive, 0) << c.name;
    EXPECT_TRUE(dataMenuPage.visible) << c.name;
  }

  // The unused entries 8 to 14 load whatever they hold, and so does a position past
  // the script's end: the label search wraps round, so an open menu still branches.
  for (const std::int32_t position : {9, 40, INT32_MAX}) {
    SaveRecord edge = valid;
    edge.CurrentLine = position;
    edge.ChoiceVisible[8] = 7;
    edge.ChoiceWidths[14] = -5;
    dir.Write("save0.dat", edge.Encode());
    LoadFromSlot(0);
    EXPECT_EQ(Engine.CurrentLine, position);
    SelectChoice(1);
    // Choice 1 targets @r at entry 6. The wrapping search finds it from each of these positions,
    // and the position lands on 7.
    EXPECT_EQ(Engine.CurrentLine, 7) << position;
  }
}

// A slot made against a longer version of the story loads into the short one without
// a word, and the next click ends the program, as it would at the end of any story.
TEST_F(SaveSlotsTest, SlotPastTheEndOfTheScriptLoadsAndTheNextClickEnds) {
  LoadStory({"a", "b", "c", "d"});
  SaveRecord record;
  record.CurrentLine = 40;
  record.MessageText = "far on\r\n";
  record.MessageLineCount = 1;
  dir.Write("save1.dat", record.Encode());
  OpenDataMenu();
  LoadFromSlot(1);
  // app.messages stays 0, so a position past the end draws no message on load.
  EXPECT_EQ(app.messages, 0);
  EXPECT_EQ(messageLabel.caption, "far on\r\n");
  EXPECT_FALSE(dataMenuPage.visible);
  EXPECT_FALSE(app.terminateRequested);
  AdvanceScript();
  EXPECT_TRUE(app.terminateRequested);
}

// The script the slot is measured against is the one on the disk when it is loaded.
TEST_F(SaveSlotsTest, SlotFitsTheScriptAsItIsNowOnTheDisk) {
  LoadStory({"a", "b"});
  SaveRecord record;
  record.CurrentLine = 5;
  dir.Write("save0.dat", record.Encode());
  WriteStory({"a", "b", "c", "d", "e", "f", "g"});
  LoadFromSlot(0);
  // LineCount 8 is the seven lines now on disk plus the end entry. Position 5 of that script holds
  // "f".
  EXPECT_EQ(Engine.LineCount, 8);
  AdvanceScript();
  EXPECT_EQ(messageLabel.caption, "f\r\n");
  EXPECT_FALSE(app.terminateRequested);
}

// A refused slot changes nothing: not the page, the picture, the music, nor any field
// a save would write.
TEST_F(SaveSlotsTest, RefusedLoadLeavesEverythingAsItWas) {
  dir.Write("dat/room.bmp", BmpFile(4, 2, 0x336699));
  dir.Write("dat/song.mid", MidiFile(0, 96, {OneNote(96 * 40)}));
  const std::initializer_list<std::string> story = {"#Cg room.bmp", "#Midi song.mid", "text", "more", "Go@x", "Stay@y",
                                                    "@x", "gone", "@y", "stayed"};
  SaveRecord broken;
  broken.Stopped = 2;
  struct Case {
    const char* name;
    std::function<void()> spoil;
  } cases[] = {
      {"a record the engine cannot act on", [&] { dir.Write("save2.dat", broken.Encode()); }},
      {"a script grown beyond a limit",
       [&] { dir.Write("dat/1.txt", "a b c d e f g h i j k l m n o p q\r\n"); }},
      {"a script no longer readable", [&] { std::filesystem::permissions(dir.Path() / "dat/1.txt", std::filesystem::perms::none); }},
  };
  for (const Case& c : cases) {
    // Root is not held back by file permissions, so the unreadable-script case cannot be made and
    // is skipped.
    if (std::string(c.name) == "a script no longer readable" && ::geteuid() == 0) continue;
    WriteStory(story);
    ASSERT_TRUE(LoadScript(kScriptFileName));
    // The first click runs #Cg, and the ticks run #Midi and "text". The next clicks show "more"
    // and open the menu, and the fourth meets the open menu and does nothing.
    for (int step = 0; step < 4; ++step) {
      AdvanceScript();
      while (Engine.StepPending) AutoStepTick();
    }
    ASSERT_EQ(Engine.ChoiceActive, 1);
    // Slot 2 is the slot each case spoils or loads against the spoiled script. Slot 0 holds the
    // bytes a save writes now, for comparison after the refused load.
    SaveToSlot(2);
    SaveToSlot(0);
    const std::string before = dir.Read("save0.dat");
    const std::string page = messageLabel.caption;
    c.spoil();
    OpenDataMenu();
    EXPECT_THROW(LoadFromSlot(2), Error) << c.name;
    EXPECT_TRUE(dataMenuPage.visible) << c.name;
    EXPECT_EQ(messageLabel.caption, page) << c.name;
    EXPECT_TRUE(pictureImage.visible) << c.name;
    EXPECT_EQ(MidiFileName, "dat\\song.mid") << c.name;
    EXPECT_EQ(MidiInUse, 1) << c.name;
    EXPECT_EQ(VisibleCaptions(), (std::vector<std::string>{"Go", "Stay"})) << c.name;
    // 11 entries: the ten story lines in memory plus the end entry, untouched by what was written
    // to disk.
    EXPECT_EQ(Engine.LineCount, 11) << c.name;
    SaveToSlot(0);
    // Saving again writes the same bytes, so no field a save writes was changed by the refused
    // load.
    EXPECT_EQ(FirstDifference(dir.Read("save0.dat"), before), -1) << c.name;
    // Restores access so the next case can rewrite the script.
    std::filesystem::permissions(dir.Path() / "dat/1.txt", std::filesystem::perms::owner_all);
  }
  // Closes the music the story started.
  MidiClose();
}

// When the script is gone, loading a slot says so in the loader's own words and ends.
TEST_F(SaveSlotsTest, LoadWithoutAScriptGivesTheLoadersMessage) {
  LoadStory({"a"});
  SaveToSlot(0);
  std::filesystem::remove(dir.Path() / "dat/1.txt");
  LoadFromSlot(0);
  // The message names the missing dat\1.txt and says the program will end.
  EXPECT_EQ(app.lastMessage, "『dat\\1.txt』が見つかりません。終了します。");
  EXPECT_TRUE(app.terminateRequested);
}

}  // namespace
}  // namespace vor::test

namespace vor::test {
namespace {

TEST_F(SaveSlotsTest, LoadRestartsTheSavedMusicAndStopsTheSound) {
  dir.Write("dat/song.mid", MidiFile(0, 96, {OneNote(96 * 40)}));
  dir.Write("dat/other.mid", MidiFile(0, 96, {OneNote(96 * 40)}));
  dir.Write("dat/ping.wav", WaveFile(5));
  LoadStory({"#Midi song.mid", "text", "#Midi other.mid", "#Wave ping.wav", "more"});
  AdvanceScript();
  AutoStepTick();
  SaveToSlot(0);
  AdvanceScript();
  while (Engine.StepPending) AutoStepTick();
  ASSERT_EQ(MidiFileName, "dat\\other.mid");

  LoadFromSlot(0);
  // The load restarts song.mid, looping, in place of other.mid, and stops the effect that #Wave
  // started.
  EXPECT_EQ(MidiFileName, "dat\\song.mid");
  EXPECT_EQ(MidiInUse, 1);
  EXPECT_EQ(MidiLoop, 1);
  EXPECT_TRUE(Music().Sounding());
  EXPECT_EQ(WaveFileName, "") << "a load stops the sound effect";

  MidiClose();
}

}  // namespace
}  // namespace vor::test
