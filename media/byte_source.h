// Bytes a decoder reads where it needs them, from a file held in memory or from an
// open file, so that a large picture file need not be held whole to show part of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/byte_reader.h"
#include "common/file_system.h"

namespace vor {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Copies the bytes [offset, offset + count), which lie within Size(), to `out`.
  virtual void Read(std::uint64_t offset, std::size_t count, std::uint8_t* out) = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(Bytes data) : data_(data) {}
  std::uint64_t Size() const override { return data_.size(); }
  void Read(std::uint64_t offset, std::size_t count, std::uint8_t* out) override;

 private:
  Bytes data_;
};

// A file on disk; every failure raises the input/output error of its code.
class FileSource final : public ByteSource {
 public:
  // `path` is a name of the host's file system (already resolved).
  explicit FileSource(const std::string& path);
  std::uint64_t Size() const override { return file_.Size(); }
  void Read(std::uint64_t offset, std::size_t count, std::uint8_t* out) override;
  // Closes the file, raising the error of a failed close.
  void Close();

 private:
  FileReader file_;
};

// Reads a source front to back through a small buffer.
class SourceCursor {
 public:
  SourceCursor(ByteSource& source, std::uint64_t start);
  std::uint64_t Remaining() const { return end_ - position_; }
  // The next byte; Remaining() is above 0.
  std::uint8_t Next();
  // Moves on `count` bytes, or to the end when fewer remain.
  void Skip(std::uint64_t count);

 private:
  ByteSource& source_;
  std::uint64_t position_;
  std::uint64_t end_;
  std::uint64_t bufferStart_ = 0;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace vor
