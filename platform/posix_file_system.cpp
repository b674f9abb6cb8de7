#include "platform/posix_file_system.h"

#include <dirent.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdlib>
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
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : IoCodeFromErrno(errno);
  }

 private:
  int fd_;
};

int WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? 101 : IoCodeFromErrno(errno);
    }
    if (n == 0) return 101;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

int OpenChecked(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return -IoCodeFromErrno(errno);
  struct stat st;
  // Windows refuses to open a folder as a file with "access denied".
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -5;
  }
  return fd;
}

int SyncCode(int err) { return err == ENOSPC || err == EDQUOT ? 101 : IoCodeFromErrno(err); }

// The file a slot name stands for: a symbolic link stays a link, and what it points at
// (existing or not yet) takes the record.
std::string LinkTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    std::string target = resolved;
    std::free(resolved);
    return target;
  }
  std::string link(PATH_MAX, '\0');
  const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
  if (length <= 0) return path;
  link.resize(static_cast<std::size_t>(length));
  return link.front() == '/' ? link : ParentFolder(path) + "/" + link;
}

// The new file takes the place of `old` (null for a new slot) with its mode, and its
// owner when allowed; a new slot gets the mode a created file would.
void KeepOwnerAndMode(int fd, const struct stat* old) {
  if (old == nullptr) {
    ::fchmod(fd, 0666 & ~CurrentUmask());
    return;
  }
  if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
    // Only root may give a file away; anyone else's new record stays their own.
  }
  ::fchmod(fd, old->st_mode & 07777);
}

// Without a temporary file the record goes over the old one where it lies: the old
// bytes are overwritten, never cut away first, then whatever lay beyond goes.
int WriteInPlace(const std::string& path, std::string_view data) {
  const int fd = OpenChecked(path, O_WRONLY);
  if (fd < 0) return -fd;
  Fd file(fd);
  int code = WriteAll(file.get(), data);
  if (code == 0 && ::ftruncate(file.get(), static_cast<off_t>(data.size())) != 0) code = IoCodeFromErrno(errno);
  if (code == 0 && ::fsync(file.get()) != 0) code = SyncCode(errno);
  const int closeCode = file.Close();
  return code != 0 ? code : closeCode;
}

int ReplaceFileOnDisk(const std::string& path, std::string_view data) {
  const std::string target = LinkTarget(path);
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return IoCodeFromErrno(errno);
  if (exists) {
    if (S_ISDIR(st.st_mode)) return 5;
    // A slot nobody may write stays as it is, as it would when opened for writing on
    // Windows; root, whom access() lets write anything, included.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return 5;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return IoCodeFromErrno(errno);
  }
  std::string temp = ParentFolder(target) + "/.vor-save-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    // A folder that takes no new file may still hold a slot that can be written.
    if (exists && (errno == EACCES || errno == EPERM)) return WriteInPlace(target, data);
    return IoCodeFromErrno(errno);
  }
  Fd file(fd);
  int code = WriteAll(file.get(), data);
  if (code == 0 && ::fsync(file.get()) != 0) code = SyncCode(errno);
  if (code == 0) KeepOwnerAndMode(file.get(), exists ? &st : nullptr);
  const int closeCode = file.Close();
  if (code == 0) code = closeCode;
  if (code == 0 && ::rename(temp.c_str(), target.c_str()) != 0) code = IoCodeFromErrno(errno);
  if (code != 0) {
    ::unlink(temp.c_str());
    return code;
  }
  // The rename itself reaches the disk with the folder.
  if (const int dir = ::open(ParentFolder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

class DescriptorFile : public ReadableFile {
 public:
  DescriptorFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~DescriptorFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  DescriptorFile(const DescriptorFile&) = delete;
  DescriptorFile& operator=(const DescriptorFile&) = delete;

  std::uint64_t Size() const override { return size_; }

  int ReadAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) override {
    std::size_t done = 0;
    while (done < count) {
      const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return IoCodeFromErrno(errno);
      }
      if (n == 0) return InOutError::kReadPastEnd;
      done += static_cast<std::size_t>(n);
    }
    return 0;
  }

  int Close() override {
    const int fd = fd_;
    fd_ = -1;
    if (fd < 0) return 0;
    return ::close(fd) == 0 ? 0 : IoCodeFromErrno(errno);
  }

 private:
  int fd_;
  std::uint64_t size_;
};

class Posix : public FileSystem {
 public:
  int OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>& file) override {
    const int fd = OpenChecked(path, O_RDONLY);
    if (fd < 0) return -fd;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      const int code = IoCodeFromErrno(errno);
      ::close(fd);
      return code;
    }
    file = std::make_unique<DescriptorFile>(fd, static_cast<std::uint64_t>(st.st_size));
    return 0;
  }

  int ReplaceFile(const std::string& path, std::string_view data) override { return ReplaceFileOnDisk(path, data); }

  EntryKind KindOf(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return EntryKind::Missing;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
  }

  std::optional<FileStamp> StampOf(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileStamp stamp;
    stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.identity = (static_cast<std::uint64_t>(st.st_dev) << 32) ^ static_cast<std::uint64_t>(st.st_ino);
    return stamp;
  }

  std::vector<std::string> ListFolder(const std::string& folder) override {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
  }
};

}  // namespace

FileSystem& PosixFileSystem() {
  static Posix files;
  return files;
}

}  // namespace vor::platform
