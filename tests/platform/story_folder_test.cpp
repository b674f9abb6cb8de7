#include "platform/story_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/errors.h"
#include "common/file_system.h"
#include "tests/support/temp_dir.h"

namespace vor::platform {
namespace {

TEST(StoryFolder, FoundFromTheFolderItsDatFolderOrItsScript) {
  test::TempDir dir;
  dir.Write("forest/dat/1.txt", "a\r\n");
  dir.Write("森の話/DAT/1.TXT", "a\r\n");  // a UTF-8 path, names in another letter case
  dir.Write("twin/dat/1.txt", "a\r\n");
  dir.Write("twin/DAT/1.txt", "a\r\n");  // the resolver takes "dat"; "DAT" is not the story's
  dir.Write("empty/readme.txt", "x");
  dir.Write("onlydat/dat/2.txt", "x");
  std::filesystem::create_symlink("forest", dir.Path() / "link");
  const std::string root = std::filesystem::canonical(dir.Path()).string() + "/";
  struct Case {
    std::string path;
    std::string story;  // empty: no story
  } cases[] = {
      {root + "forest", root + "forest"},
      {root + "forest/", root + "forest"},
      {root + "forest/dat", root + "forest"},
      {root + "forest/dat/1.txt", root + "forest"},
      {root + "forest/dat/../dat/./1.txt", root + "forest"},
      {"forest", root + "forest"},  // relative to the working directory
      {"link/dat", root + "link"},  // as written: the link, not its target
      {root + "森の話", root + "森の話"},
      {root + "森の話/DAT", root + "森の話"},
      {root + "森の話/DAT/1.TXT", root + "森の話"},
      {root + "twin/dat/1.txt", root + "twin"},
      {root + "twin/DAT/1.txt", ""},
      {root + "twin/DAT", ""},
      {root + "empty", ""},
      {root + "empty/readme.txt", ""},
      {root + "onlydat/dat", ""},
      {root + "onlydat/dat/2.txt", ""},
      {root + "nowhere", ""},
      {root, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FindStoryFolder(c.path).value_or(""), c.story) << c.path;
}

// A story whose "dat" folder or script is a link into another story is the folder the
// reader named, in every form, so that its slots are written there and not in the
// other story.
TEST(StoryFolder, LinkedDatFolderOrScriptKeepsTheNamedFolder) {
  test::TempDir dir;
  dir.Write("original/dat/1.txt", "a\r\n");
  const std::string root = std::filesystem::canonical(dir.Path()).string() + "/";
  std::filesystem::create_directories(dir.Path() / "mine");
  std::filesystem::create_directory_symlink(root + "original/dat", dir.Path() / "mine/dat");
  std::filesystem::create_directories(dir.Path() / "yours/dat");
  std::filesystem::create_symlink(root + "original/dat/1.txt", dir.Path() / "yours/dat/1.txt");
  std::filesystem::create_directory_symlink("mine", dir.Path() / "alias");
  for (const char* story : {"mine", "yours", "alias"}) {
    for (const std::string form : {"", "/", "/dat", "/dat/", "/dat/1.txt", "/dat/../dat/1.txt"}) {
      EXPECT_EQ(FindStoryFolder(root + story + form).value_or(""), root + story) << story << form;
      EXPECT_EQ(FindStoryFolder(story + form).value_or(""), root + story) << story << form << ", relative";
    }
  }
  EnterFolder(FindStoryFolder("mine/dat/1.txt").value());
  ASSERT_EQ(ReplaceFile("save0.dat", "slot"), 0);  // as a save writes its slot
  EXPECT_TRUE(std::filesystem::exists(root + "mine/save0.dat"));
  EXPECT_FALSE(std::filesystem::exists(root + "original/save0.dat"));
}

TEST(StoryFolder, WhatIsNoStoryStandsForItsFolder) {
  test::TempDir dir;
  dir.Write("empty/readme.txt", "x");
  const std::string root = std::filesystem::canonical(dir.Path()).string() + "/";
  EXPECT_TRUE(PathExists(root + "empty/readme.txt"));
  EXPECT_FALSE(PathExists(root + "nowhere"));
  EXPECT_EQ(FolderOf(root + "empty"), root + "empty");
  EXPECT_EQ(FolderOf(root + "empty/readme.txt"), root + "empty");
}

TEST(StoryFolder, EnteringMakesItTheWorkingDirectory) {
  test::TempDir dir;
  dir.Write("forest/dat/1.txt", "a\r\n");
  EnterFolder((dir.Path() / "forest").string());
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.Path() / "forest"));
  try {
    EnterFolder((dir.Path() / "nowhere").string());
    ADD_FAILURE() << "entered a folder that does not exist";
  } catch (const InOutError& e) {
    EXPECT_EQ(e.Code(), InOutError::kFileNotFound);
  }
}

}  // namespace
}  // namespace vor::platform
