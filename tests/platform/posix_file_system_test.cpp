#include "common/file_system.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/posix_file_system.h"
#include "tests/support/temp_dir.h"

namespace vor::platform {
namespace {

TEST(FileIo, ErrorCodesOfTheOs) {
  struct Case {
    int err, code;
  } cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4}, {ENFILE, 4}, {EACCES, 5},
               {EROFS, 5},  {ENOSPC, 101}, {EIO, 1000 + EIO}};
  for (const Case& c : cases) EXPECT_EQ(IoCodeFromErrno(c.err), c.code) << c.err;
}

TEST(FileIo, RecordsAndReplacement) {
  test::TempDir dir;
  std::string data;
  EXPECT_EQ(ReadRecord("none.dat", 10, data), 2);
  dir.Write("short.dat", "12345");
  EXPECT_EQ(ReadRecord("short.dat", 10, data), 100);
  EXPECT_EQ(ReplaceFile("slot.dat", "0123456789abc"), 0);
  EXPECT_EQ(ReadRecord("slot.dat", 10, data), 0);
  EXPECT_EQ(data, "0123456789");
  EXPECT_EQ(ReplaceFile("slot.dat", "new"), 0);
  EXPECT_EQ(ReadWholeFile("slot.dat", data, 100), 0);
  EXPECT_EQ(data, "new");
  EXPECT_EQ(ReplaceFile("missing-folder/slot.dat", "x"), 2);
}

unsigned ModeOf(const char* path) {
  struct stat st {};
  ::stat(path, &st);
  return st.st_mode & 07777;
}

// Files in `folder`, temporary ones included.
long FileCount(const std::filesystem::path& folder) {
  return std::distance(std::filesystem::directory_iterator(folder), {});
}

TEST(FileIo, ReplacementKeepsTheSlotsModeAndLinks) {
  test::TempDir dir;
  dir.Write("kept.dat", "old");
  ::chmod("kept.dat", 0640);
  EXPECT_EQ(ReplaceFile("kept.dat", "new"), 0);
  EXPECT_EQ(dir.Read("kept.dat"), "new");
  EXPECT_EQ(ModeOf("kept.dat"), 0640u);

  // No write permission: refused whoever runs the program, root included.
  dir.Write("read-only.dat", "old");
  ::chmod("read-only.dat", 0444);
  EXPECT_EQ(ReplaceFile("read-only.dat", "new"), 5);
  EXPECT_EQ(dir.Read("read-only.dat"), "old");
  EXPECT_EQ(ModeOf("read-only.dat"), 0444u);

  // A link stays a link, and what it points at (there or not yet) takes the record.
  dir.Write("real/target.dat", "old");
  std::filesystem::create_symlink("real/target.dat", "link.dat");
  std::filesystem::create_symlink("real/new.dat", "dangling.dat");
  for (const char* link : {"link.dat", "dangling.dat"}) {
    EXPECT_EQ(ReplaceFile(link, "new"), 0) << link;
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
  }
  EXPECT_EQ(dir.Read("real/target.dat"), "new");
  EXPECT_EQ(dir.Read("real/new.dat"), "new");
  EXPECT_EQ(FileCount(dir.Path()), 5) << "no stray temporary file";
}

// A folder in which no new file can be made while the files in it stay writable: its
// mode closes it to an ordinary user; root, whom modes do not stop, meets the
// immutable attribute where the file system has one.
class ClosedFolder {
 public:
  explicit ClosedFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    ::chmod(folder_.c_str(), 0555);
    if (::geteuid() == 0) immutable_ = SetImmutable(true);
  }
  ~ClosedFolder() {
    if (immutable_) SetImmutable(false);
    ::chmod(folder_.c_str(), 0755);
  }
  bool Closed() const {
    const std::string probe = (folder_ / "probe").string();
    const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
  }

 private:
  bool SetImmutable(bool on) const {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }

  std::filesystem::path folder_;
  bool immutable_ = false;
};

TEST(FileIo, ASlotInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  test::TempDir dir;
  dir.Write("closed/slot.dat", "an old and longer record");
  ::chmod("closed/slot.dat", 0600);
  ClosedFolder closed(dir.Path() / "closed");
  if (!closed.Closed()) GTEST_SKIP() << "this user can create files in any folder here";
  EXPECT_EQ(ReplaceFile("closed/slot.dat", "new record"), 0);
  EXPECT_EQ(dir.Read("closed/slot.dat"), "new record");
  EXPECT_EQ(ModeOf("closed/slot.dat"), 0600u);
  EXPECT_EQ(ReplaceFile("closed/other.dat", "x"), 5) << "a new slot needs the folder";
  EXPECT_EQ(FileCount(dir.Path() / "closed"), 1);
}

// Every way an editor saves changes the stamp; the portable file system sees the
// writes that change the time or the size, the desktop's also a file renamed over.
TEST(FileIo, StampsTellSavesApart) {
  test::TempDir dir;
  namespace fs = std::filesystem;
  const auto later = [](const char* path, int seconds) {
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(seconds));
  };
  for (FileSystem* files : {&PosixFileSystem(), &StandardFileSystem()}) {
    const bool desktop = files == &PosixFileSystem();
    dir.Write("a.txt", "one");
    const std::optional<FileStamp> first = files->StampOf("a.txt");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 3u);
    EXPECT_EQ(files->StampOf("a.txt"), first) << "looked at twice";
    EXPECT_FALSE(files->StampOf("none.txt"));
    EXPECT_FALSE(files->StampOf(dir.Path().string())) << "a folder";

    dir.Write("a.txt", "two");  // in place, the same size
    later("a.txt", 5);
    const std::optional<FileStamp> inPlace = files->StampOf("a.txt");
    EXPECT_NE(inPlace, first);

    dir.Write("b.txt", "two");
    fs::last_write_time("b.txt", fs::last_write_time("a.txt"));
    fs::rename("b.txt", "a.txt");  // renamed over, the same time and size
    if (desktop) {
      EXPECT_NE(files->StampOf("a.txt"), inPlace);
    }
    fs::remove("a.txt");
  }
}

}  // namespace
}  // namespace vor::platform
