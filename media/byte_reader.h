// Bounds-checked little-endian reads over a file held in memory. Every decoder reads
// through this, so a truncated or lying file ends in the decoder's own error instead
// of a read past the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/errors.h"

namespace vor {

using Bytes = std::span<const std::uint8_t>;

class ByteReader {
 public:
  // `error` is the message raised when a read would leave the buffer.
  ByteReader(Bytes data, std::string error) : data_(data), error_(std::move(error)) {}

  std::size_t Size() const { return data_.size(); }
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return data_.size() - pos_; }
  bool Has(std::size_t count) const { return count <= Remaining(); }

  void Seek(std::size_t pos) {
    if (pos > data_.size()) Fail();
    pos_ = pos;
  }
  void Skip(std::size_t count) {
    if (!Has(count)) Fail();
    pos_ += count;
  }

  std::uint8_t U8() { return static_cast<std::uint8_t>(Read(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Read(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Read(4)); }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

  // `count` bytes from the current position, which moves past them.
  Bytes Take(std::size_t count) {
    if (!Has(count)) Fail();
    Bytes piece = data_.subspan(pos_, count);
    pos_ += count;
    return piece;
  }
  // The bytes from `offset` on, at most `count` of them (fewer when the buffer ends).
  Bytes TailFrom(std::size_t offset, std::size_t count = SIZE_MAX) const {
    if (offset > data_.size()) return {};
    return data_.subspan(offset, std::min(count, data_.size() - offset));
  }

  [[noreturn]] void Fail() const { throw PictureError(error_); }
  const std::string& Error() const { return error_; }

 private:
  std::uint64_t Read(std::size_t count) {
    if (!Has(count)) Fail();
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{data_[pos_ + i]} << (8 * i);
    pos_ += count;
    return value;
  }

  Bytes data_;
  std::string error_;
  std::size_t pos_ = 0;
};

}  // namespace vor
