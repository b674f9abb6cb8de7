// The player's door to files. Every read and write of a story's files and slots goes
// through the FileSystem that the host installed at start: the desktop's works on the
// operating system's files with the guarantees slots need (see platform/), a browser's
// on the files of a packed story. Without one installed, a portable one of standard C++
// serves, for tools and tests.
//
// Results are 0 for success or an InOutError code.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"

namespace vor {


// The error code of a system error number.
int IoCodeFromErrno(int err);

// A file open for reading in pieces.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  virtual std::uint64_t Size() const = 0;
  // Reads `count` bytes at `offset` into `out`; 100 when the file ends first.
  virtual int ReadAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) = 0;
  // Reports a failed close; the destructor closes silently.
  virtual int Close() = 0;
};

enum class EntryKind { Missing, File, Folder, Other };

// What tells one version of a file from the next without reading it. Editors save in
// place, by writing a new file and renaming it over the old, or in several steps; any
// of these changes the stamp.
struct FileStamp {
  std::int64_t modified = 0;   // last modification, in the file system's own ticks
  std::uint64_t size = 0;
  std::uint64_t identity = 0;  // which file it is (a file renamed over it is another)
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens `path` for reading; a folder is refused with 5, as Windows refuses it.
  virtual int OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>& file) = 0;
  // Replaces `path` with `data` so that the old file survives any failure.
  virtual int ReplaceFile(const std::string& path, std::string_view data) = 0;
  // What is at `path`, following symbolic links.
  virtual EntryKind KindOf(const std::string& path) = 0;
  // The names in `folder` ("" is the working folder), without "." and ".."; empty when
  // it cannot be read.
  virtual std::vector<std::string> ListFolder(const std::string& folder) = 0;
  // The stamp of the file at `path`; empty when there is none. The default knows only
  // what standard C++ tells: the modification time and the size.
  virtual std::optional<FileStamp> StampOf(const std::string& path);
};

// The file system in use, and the host's choice of it (kept by reference: the host's
// object lives as long as the program).
FileSystem& Files();
void UseFileSystem(FileSystem& files);
// The portable one, on standard C++ alone.
FileSystem& StandardFileSystem();

// Reads the whole file at `path` into `data`; a file larger than `limit` is refused
// with 8 before anything is read.
int ReadWholeFile(const std::string& path, std::string& data, std::uint64_t limit);

// Reads the first `size` bytes of `path` into `data`; 100 when the file is shorter.
int ReadRecord(const std::string& path, std::size_t size, std::string& data);

inline int ReplaceFile(const std::string& path, std::string_view data) { return Files().ReplaceFile(path, data); }

// A file open for reading in pieces, for readers that need only part of a large file.
class FileReader {
 public:
  int Open(const std::string& path);
  std::uint64_t Size() const { return file_ ? file_->Size() : 0; }
  int ReadAt(std::uint64_t offset, std::size_t count, std::uint8_t* out);
  int Close();

 private:
  std::unique_ptr<ReadableFile> file_;
};

}  // namespace vor
