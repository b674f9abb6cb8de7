#include "common/file_names.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace vor {
namespace {

TEST(ResolveFileName, FindsStoryFilesTheWayWindowsWould) {
  test::TempDir dir;
  dir.Write("Dat/Hall.JPG", "x");
  dir.Write("dat2/ソ.bmp", "x");                     // stored under its UTF-8 name
  dir.Write("dat3/\xbd\xde.bmp", "x");               // stored under its Shift-JIS bytes (ｽﾞ)
  dir.Write("DAT4/ｃｇ.BMP", "x");                    // full-width letters fold too
  struct Case {
    std::string story, path;
    NameMatch match;
  } cases[] = {
      {"Dat\\Hall.JPG", "Dat/Hall.JPG", NameMatch::Exact},
      {"dat\\hall.jpg", "Dat/Hall.JPG", NameMatch::CaseFolded},
      {"DAT/HALL.jpg", "Dat/Hall.JPG", NameMatch::CaseFolded},
      // "ソ" is 0x83 0x5C: its trail byte is a backslash and must not split the name.
      {"dat2\\\x83\x5c.bmp", "dat2/ソ.bmp", NameMatch::Utf8Form},
      {"DAT2\\\x83\x5c.BMP", "dat2/ソ.bmp", NameMatch::CaseFolded},
      {"dat3\\\xbd\xde.bmp", "dat3/\xbd\xde.bmp", NameMatch::Exact},
      {"dat4\\\x82\x83\x82\x87.bmp", "DAT4/ｃｇ.BMP", NameMatch::CaseFolded},
      {"dat\\missing.bmp", "Dat/missing.bmp", NameMatch::Missing},
      {"nowhere\\a\\b.txt", "nowhere/a/b.txt", NameMatch::Missing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveFileName(c.story), c.path) << c.story;
    EXPECT_EQ(HowFound(c.story), c.match) << c.story;
  }
}

TEST(ResolveFileName, LetterCaseIsFoldedOnlyAfterDecoding) {
  test::TempDir dir;
  // "ア" is 0x83 0x41 and "ヂ" 0x83 0x61: folding raw bytes would take the trail
  // byte "A" for a letter and find "ヂ" when "ア" is asked for.
  dir.Write("\x83\x61.txt", "x");
  EXPECT_EQ(HowFound("\x83\x41.txt"), NameMatch::Missing);
}

TEST(FileExists, OnlyOrdinaryFiles) {
  test::TempDir dir;
  dir.Write("save0.dat", "x");
  std::filesystem::create_directory(dir.Path() / "save1.dat");
  EXPECT_TRUE(FileExists("save0.dat"));
  EXPECT_TRUE(FileExists("SAVE0.DAT"));
  EXPECT_FALSE(FileExists("save1.dat"));
  EXPECT_FALSE(FileExists("save2.dat"));
}

}  // namespace
}  // namespace vor
