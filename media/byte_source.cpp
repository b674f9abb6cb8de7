/*
 * Implements the byte sources and the cursor: a memory source copies from its span after a range
 * check, a file source turns any nonzero code from the file reader into an input/output error, and
 * a cursor reads forward through one buffer of up to 64 KiB.
 */
#include "media/byte_source.h"

#include <algorithm>
#include <cstring>

#include "common/errors.h"

namespace vor {
namespace {

constexpr std::size_t kCursorBuffer = 64 * 1024;

}  // namespace

void MemorySource::Read(std::uint64_t offset, std::size_t count, std::uint8_t* out) {
  // offset is tested first, so size - offset cannot wrap and a huge count cannot slip past the
  // check.
  if (offset > data_.size() || count > data_.size() - offset) throw RangeError();
  if (count > 0) std::memcpy(out, data_.data() + offset, count);
}

FileSource::FileSource(const std::string& path) {
  if (const int code = file_.Open(path)) throw InOutError(code);
}

void FileSource::Read(std::uint64_t offset, std::size_t count, std::uint8_t* out) {
  if (const int code = file_.ReadAt(offset, count, out)) throw InOutError(code);
}

void FileSource::Close() {
  if (const int code = file_.Close()) throw InOutError(code);
}

SourceCursor::SourceCursor(ByteSource& source, std::uint64_t start)
    : source_(source), position_(std::min(start, source.Size())), end_(source.Size()) {}

std::uint8_t SourceCursor::Next() {
  // Refills when the first call or a Skip has left the buffered window; a fill starts at the
  // current position and stops at the source's end.
  if (position_ < bufferStart_ || position_ - bufferStart_ >= buffer_.size()) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kCursorBuffer, Remaining()));
    buffer_.resize(count);
    source_.Read(position_, count, buffer_.data());
    bufferStart_ = position_;
  }
  return buffer_[static_cast<std::size_t>(position_++ - bufferStart_)];
}

void SourceCursor::Skip(std::uint64_t count) { position_ += std::min(count, Remaining()); }

}  // namespace vor
