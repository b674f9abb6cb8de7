/*
 * Checks how errno values become OS-style result codes, and how record reads and whole-file
 * replacement report through those codes.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/temp_dir.h"

namespace vor::platform {
namespace {

TEST(FileIo, ErrorCodesOfTheOs) {
  struct Case {
    int err, code;
  } cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4}, {ENFILE, 4}, {EACCES, 5},
               {EROFS, 5},  {ENOSPC, 101}, {EIO, 1000 + EIO}};
  // An errno without a code of its own comes back as 1000 plus its value, as EIO shows.
  for (const Case& c : cases) EXPECT_EQ(IoCodeFromErrno(c.err), c.code) << c.err;
}

TEST(FileIo, RecordsAndReplacement) {
  test::TempDir dir;
  std::string data;
  EXPECT_EQ(ReadRecord("none.dat", 10, data), 2);
  dir.Write("short.dat", "12345");
  // A file shorter than the record gives 100, not a partial read.
  EXPECT_EQ(ReadRecord("short.dat", 10, data), 100);
  EXPECT_EQ(ReplaceFile("slot.dat", "0123456789abc"), 0);
  EXPECT_EQ(ReadRecord("slot.dat", 10, data), 0);
  EXPECT_EQ(data, "0123456789");
  // Replacing the file with a shorter text leaves none of the old 13 bytes behind.
  EXPECT_EQ(ReplaceFile("slot.dat", "new"), 0);
  EXPECT_EQ(ReadWholeFile("slot.dat", data), 0);
  EXPECT_EQ(data, "new");
  EXPECT_EQ(ReplaceFile("missing-folder/slot.dat", "x"), 2);
}

}  // namespace
}  // namespace vor::platform
