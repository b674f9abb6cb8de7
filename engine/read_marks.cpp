/*
 * Keeps read marks as a sorted vector of 64-bit keys, each a hash of a line's position and bytes.
 * Mark inserts at the lower bound to keep the order, and IsRead searches it by bisection. The file
 * holds a magic tag, the story's hash, the key count, the keys in order and a checksum over all of
 * these. ReadMarksFile and WriteMarksFile wrap Decode and Encode around the disk and keep the
 * changed flag. UseReadMarks sets a shared pointer that the interpreter reads back.
 */
#include "engine/read_marks.h"

#include <algorithm>
#include <array>

#include "common/file_system.h"

namespace vor {
namespace {

constexpr std::string_view kMagic{"VORREAD\x01", 8};
// 8 magic bytes, 8 for the story and 4 for the count: 20 bytes.
constexpr std::size_t kHeaderBytes = kMagic.size() + 8 + 4;
constexpr std::size_t kChecksumBytes = 8;
// 20 + 8 × 131072 + 8 = 1,048,604 bytes.
constexpr std::uint64_t kMaxFileBytes = kHeaderBytes + 8 * kMaxReadMarks + kChecksumBytes;

ReadMarks* g_active = nullptr;

void PutLittle(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t GetLittle(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  // The bytes are read from the highest down, so the byte at `at` lands in the lowest 8 bits.
  for (int i = bytes - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

std::uint64_t StableHash(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t hash = seed;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::uint64_t ReadMarks::KeyOf(std::int32_t line, std::string_view text) {
  std::string position;
  PutLittle(position, static_cast<std::uint32_t>(line), 4);
  // The position's hash seeds the text's hash, so the same text on two lines gives two keys.
  return StableHash(text, StableHash(position));
}

bool ReadMarks::IsRead(std::int32_t line, std::string_view text) const {
  return std::binary_search(keys_.begin(), keys_.end(), KeyOf(line, text));
}

bool ReadMarks::Mark(std::int32_t line, std::string_view text) {
  const std::uint64_t key = KeyOf(line, text);
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
  if (at != keys_.end() && *at == key) return false;
  // When the table is full the line stays unread and the changed flag is left as it was.
  if (keys_.size() >= kMaxReadMarks) return false;
  keys_.insert(at, key);
  changed_ = true;
  return true;
}

std::string ReadMarks::Encode(std::uint64_t story) const {
  std::string out(kMagic);
  PutLittle(out, story, 8);
  PutLittle(out, keys_.size(), 4);
  for (const std::uint64_t key : keys_) PutLittle(out, key, 8);
  // The checksum covers every byte before it, the magic included.
  PutLittle(out, StableHash(out), 8);
  return out;
}

std::optional<ReadMarks> ReadMarks::Decode(std::string_view bytes, std::uint64_t story) {
  if (bytes.size() < kHeaderBytes + kChecksumBytes || bytes.size() > kMaxFileBytes) return std::nullopt;
  if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  if (GetLittle(bytes, kMagic.size(), 8) != story) return std::nullopt;
  const std::uint64_t count = GetLittle(bytes, kMagic.size() + 8, 4);
  // The size is checked against the count before any room is taken for the keys.
  if (count > kMaxReadMarks || bytes.size() != kHeaderBytes + 8 * count + kChecksumBytes) return std::nullopt;
  const std::size_t body = bytes.size() - kChecksumBytes;
  if (GetLittle(bytes, body, 8) != StableHash(bytes.substr(0, body))) return std::nullopt;
  ReadMarks marks;
  marks.keys_.reserve(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t key = GetLittle(bytes, kHeaderBytes + 8 * i, 8);
    // The keys must rise strictly; a repeated or out-of-order key refuses the file, since IsRead's
    // search depends on the order.
    if (!marks.keys_.empty() && key <= marks.keys_.back()) return std::nullopt;
    marks.keys_.push_back(key);
  }
  return marks;
}

ReadMarks ReadMarksFile(const std::string& path, std::uint64_t story) {
  std::string bytes;
  if (ReadWholeFile(path, bytes, kMaxFileBytes) == 0) {
    if (std::optional<ReadMarks> marks = ReadMarks::Decode(bytes, story)) return std::move(*marks);
  }
  ReadMarks none;
  // Marked as changed so that the next write replaces whatever bad or foreign file is there.
  none.SetChanged(true);
  return none;
}

int WriteMarksFile(const std::string& path, std::uint64_t story, ReadMarks& marks) {
  const int code = ReplaceFile(path, marks.Encode(story));
  // The flag is cleared only on success, so a failed write is tried again the next time.
  if (code == 0) marks.SetChanged(false);
  return code;
}

void UseReadMarks(ReadMarks* marks) { g_active = marks; }

ReadMarks* ActiveReadMarks() { return g_active; }

}  // namespace vor
