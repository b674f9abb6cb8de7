/*
 * Gives the program one file system that can be swapped: Files() returns the one set by
 * UseFileSystem, else a static PortableFileSystem on std::filesystem and std::fstream. Every
 * operation reports an InOutError code, 0 for success, with system errors mapped through
 * IoCodeFromErrno. Opening yields a StreamFile whose size is fixed at open and which reads at
 * given offsets; ReadWholeFile, ReadRecord and FileReader go through Files() in the order open,
 * read, close.
 */
#include "common/file_system.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace vor {
namespace {

namespace fs = std::filesystem;

int CodeOf(const std::error_code& error) {
  return error.category() == std::generic_category() || error.category() == std::system_category()
             ? IoCodeFromErrno(error.value())
             : 1000;
}

class StreamFile : public ReadableFile {
 public:
  StreamFile(std::ifstream stream, std::uint64_t size) : stream_(std::move(stream)), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  int ReadAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) override {
    // Written so that offset plus count cannot overflow: with a size of 10, offset 8 and count 4
    // fail since 4 > 2, before the stream is touched.
    if (offset > size_ || count > size_ - offset) return InOutError::kReadPastEnd;
    // Clears the flags a short earlier read left set; with failbit still set, the seek and read
    // would do nothing.
    stream_.clear();
    stream_.seekg(static_cast<std::streamoff>(offset));
    stream_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    return stream_.gcount() == static_cast<std::streamsize>(count) ? 0 : InOutError::kReadPastEnd;
  }
  int Close() override {
    stream_.close();
    return 0;
  }

 private:
  std::ifstream stream_;
  std::uint64_t size_;
};

// Standard C++ alone: no durability promise beyond a rename over the old file.
class PortableFileSystem : public FileSystem {
 public:
  int OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>& file) override {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) return CodeOf(error);
    // A directory is refused, and the size is taken before the stream opens.
    if (fs::is_directory(status)) return InOutError::kAccessDenied;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return CodeOf(error);
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return InOutError::kAccessDenied;
    file = std::make_unique<StreamFile>(std::move(stream), size);
    return 0;
  }

  int ReplaceFile(const std::string& path, std::string_view data) override {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // The status error is not looked at, so a path that does not exist yet goes on to be written.
    if (fs::is_directory(status)) return InOutError::kAccessDenied;
    // A slot nobody may write stays as it is, as it would when opened for writing on
    // Windows.
    constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (fs::exists(status) && (status.permissions() & kAnyWrite) == fs::perms::none) return InOutError::kAccessDenied;
    // The data goes to a sibling file first, so a failed write leaves the old file whole; the
    // inner scope closes that file before the rename.
    const std::string temp = path + ".vor-new";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      if (!out) return InOutError::kAccessDenied;
      out.write(data.data(), static_cast<std::streamsize>(data.size()));
      out.flush();
      if (!out) {
        fs::remove(temp, error);
        return InOutError::kDiskFull;
      }
    }
    fs::rename(temp, path, error);
    if (error) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      return CodeOf(error);
    }
    return 0;
  }

  EntryKind KindOf(const std::string& path) override {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Errors count as missing; the status follows symbolic links, so a link to a file is a File.
    if (error || !fs::exists(status)) return EntryKind::Missing;
    if (fs::is_regular_file(status)) return EntryKind::File;
    if (fs::is_directory(status)) return EntryKind::Folder;
    return EntryKind::Other;
  }

  std::vector<std::string> ListFolder(const std::string& folder) override {
    std::vector<std::string> names;
    std::error_code error;
    // An empty name lists the working directory, and an error ends the list with the names
    // gathered so far.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error))
      names.push_back(it->path().filename().string());
    return names;
  }
};

// Null until UseFileSystem is called; what it points to is not owned and must outlive its use.
FileSystem* g_files = nullptr;

}  // namespace

int IoCodeFromErrno(int err) {
  switch (err) {
    case ENOENT: return InOutError::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return InOutError::kInvalidFileName;
    case EMFILE:
    case ENFILE: return InOutError::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return InOutError::kAccessDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return InOutError::kDiskFull;
    // Other errors become 1000 plus the errno, while ENOSPC, for one, gives 101 above.
    default: return 1000 + err;
  }
}

std::optional<FileStamp> FileSystem::StampOf(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error) || error) return std::nullopt;
  const fs::file_time_type modified = fs::last_write_time(path, error);
  if (error) return std::nullopt;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return std::nullopt;
  FileStamp stamp;
  // Raw ticks of the file clock, so a stamp compares only with another from StampOf.
  stamp.modified = static_cast<std::int64_t>(modified.time_since_epoch().count());
  stamp.size = static_cast<std::uint64_t>(size);
  return stamp;
}

FileSystem& StandardFileSystem() {
  static PortableFileSystem files;
  return files;
}

FileSystem& Files() { return g_files ? *g_files : StandardFileSystem(); }
void UseFileSystem(FileSystem& files) { g_files = &files; }

int ReadWholeFile(const std::string& path, std::string& data, std::uint64_t limit) {
  data.clear();
  std::unique_ptr<ReadableFile> file;
  if (const int code = Files().OpenForReading(path, file)) return code;
  const std::uint64_t size = file->Size();
  // This is checked before any memory is taken: with kMaxScriptFileBytes (64 MiB) as the limit, a
  // 100 MiB file gives kTooLarge at once.
  if (size > limit) return InOutError::kTooLarge;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (const int code = file->ReadAt(0, bytes.size(), reinterpret_cast<std::uint8_t*>(bytes.data()))) return code;
  if (const int code = file->Close()) return code;
  // data is set only when open, read and close all succeed, so after any failure it is empty.
  data = std::move(bytes);
  return 0;
}

int ReadRecord(const std::string& path, std::size_t size, std::string& data) {
  data.clear();
  std::unique_ptr<ReadableFile> file;
  if (const int code = Files().OpenForReading(path, file)) return code;
  // A 100-byte file read as a 2,776-byte record leaves those 100 bytes in data and returns
  // kReadPastEnd; bytes past size in a longer file are not read.
  if (file->Size() < size) {
    // What there is still counts as read, for a caller that reports the short file.
    data.resize(static_cast<std::size_t>(file->Size()));
    file->ReadAt(0, data.size(), reinterpret_cast<std::uint8_t*>(data.data()));
    return InOutError::kReadPastEnd;
  }
  data.resize(size);
  if (const int code = file->ReadAt(0, size, reinterpret_cast<std::uint8_t*>(data.data()))) return code;
  return file->Close();
}

int FileReader::Open(const std::string& path) {
  // Drops a file already open without calling its Close.
  file_.reset();
  return Files().OpenForReading(path, file_);
}

int FileReader::ReadAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) {
  return file_ ? file_->ReadAt(offset, count, out) : InOutError::kFileNotFound;
}

int FileReader::Close() {
  if (!file_) return 0;
  const int code = file_->Close();
  // Dropping the file makes a second Close return 0.
  file_.reset();
  return code;
}

}  // namespace vor
