/*
 * Reads and replaces whole files over POSIX descriptors and turns errno into the player's codes.
 * OpenChecked opens a path and refuses folders, ReadFrom fills a string, and each Fd closes its
 * descriptor on every early return. ReplaceFile writes to a temporary file in the same folder,
 * syncs it and renames it over the target.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vor::platform {
namespace {

// Closes on every path out; a failed close is reported by Close().
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Marks the descriptor closed before closing it, so the destructor never closes it again, even
  // when close fails.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : IoCodeFromErrno(errno);
  }

 private:
  int fd_;
};

// Reads up to `size` bytes (all of the file when size is npos).
int ReadFrom(int fd, std::size_t size, std::string& data) {
  data.clear();
  char buffer[65536];
  while (data.size() < size) {
    // With size npos the loop ends only when read returns 0; for a size of 100000 it asks for
    // 65536 bytes, then 34464.
    const std::size_t want = std::min(sizeof buffer, size - data.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoCodeFromErrno(errno);
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return 0;
}

int WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A full disk, an exhausted quota and a file-size limit all map to 101.
      return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? 101 : IoCodeFromErrno(errno);
    }
    // A write that takes nothing would loop forever, so it counts as a full disk.
    if (n == 0) return 101;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// "save.dat" gives ".", "/save.dat" gives "/", and "a/b/c" gives "a/b".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t CurrentUmask() {
  // The umask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

int OpenChecked(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  // A failure comes back negated, so one int carries either a descriptor or a code; callers negate
  // it again.
  if (fd < 0) return -IoCodeFromErrno(errno);
  struct stat st;
  // Windows refuses to open a folder as a file with "access denied".
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -5;
  }
  return fd;
}

}  // namespace

int IoCodeFromErrno(int err) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;
    case ENOSPC:
    case EDQUOT: return 101;
    // Any other errno e becomes 1000 + e.
    default: return 1000 + err;
  }
}

int ReadWholeFile(const std::string& path, std::string& data) {
  const int fd = OpenChecked(path, O_RDONLY);
  if (fd < 0) return -fd;
  Fd file(fd);
  if (const int code = ReadFrom(file.get(), std::string::npos, data)) return code;
  return file.Close();
}

int ReadRecord(const std::string& path, std::size_t size, std::string& data) {
  const int fd = OpenChecked(path, O_RDONLY);
  if (fd < 0) return -fd;
  Fd file(fd);
  if (const int code = ReadFrom(file.get(), size, data)) return code;
  // A short file gives 100 without a close check; the destructor closes it.
  if (data.size() < size) return 100;
  return file.Close();
}

int ReplaceFile(const std::string& path, std::string_view data) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 5;
  // A slot that may not be written stays as it is, as it would when opened for writing.
  if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) return IoCodeFromErrno(errno);
  // Keeping the temporary file in the target's folder lets rename replace the path within one file
  // system.
  std::string temp = FolderOf(path) + "/.vor-save-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return IoCodeFromErrno(errno);
  Fd file(fd);
  int code = WriteAll(file.get(), data);
  if (code == 0 && ::fsync(file.get()) != 0) code = errno == ENOSPC || errno == EDQUOT ? 101 : IoCodeFromErrno(errno);
  // mkstemp creates mode 0600; this widens it to what open with 0666 would give under the umask.
  if (code == 0) ::fchmod(file.get(), 0666 & ~CurrentUmask());
  const int closeCode = file.Close();
  // A write or sync error takes precedence over a close error.
  if (code == 0) code = closeCode;
  if (code == 0 && ::rename(temp.c_str(), path.c_str()) != 0) code = IoCodeFromErrno(errno);
  // On any failure the temporary file is removed and the old file is left as it was.
  if (code != 0) {
    ::unlink(temp.c_str());
    return code;
  }
  // The rename itself reaches the disk with the folder.
  if (const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

}  // namespace vor::platform
