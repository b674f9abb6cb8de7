// Whole-file reads and writes with the error codes the player reports:
// 0 for success, else the code of the input/output error (2 missing, 3 invalid name,
// 4 too many open files, 5 access denied, 100 short file, 101 disk full, others 1000+errno).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vor::platform {

int IoCodeFromErrno(int err);

// Reads the whole file at `path` into `data`.
int ReadWholeFile(const std::string& path, std::string& data);

// Opens `path` for reading and reads its first `size` bytes into `data`; 100 when the
// file is shorter. A slot that may only be read loads.
int ReadRecord(const std::string& path, std::size_t size, std::string& data);

// Replaces `path` with `data` so that the old file survives any failure: the data go
// to a temporary file in the same folder, reach the disk, and are renamed over `path`,
// with its mode (and owner, where allowed). A symbolic link stays one: its target takes
// the data. A file without any write permission is refused with 5, whoever runs the
// program. When the folder takes no new file, an existing writable `path` is
// overwritten where it lies and synced.
int ReplaceFile(const std::string& path, std::string_view data);

// A file open for reading in pieces, for readers that need only part of a large file.
// Closed on destruction, or by Close(), which reports a failed close.
class FileReader {
 public:
  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // Opens `path` for reading, as ReadWholeFile does (a folder is refused with 5).
  int Open(const std::string& path);
  std::uint64_t Size() const { return size_; }
  // Reads `count` bytes at `offset` into `out`; 100 when the file ends first.
  int ReadAt(std::uint64_t offset, std::size_t count, std::uint8_t* out);
  int Close();

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace vor::platform
