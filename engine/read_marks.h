// Which script lines a reader has seen shown, kept across runs so that skipping can
// pass what was read before and stop at what was not. A line is known by its position
// and its bytes together: an edited line, or one that an edit moved, counts as unread,
// which errs on the side of showing the reader something twice rather than never.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vor {

// Enough for every line of the largest script many times over; past it nothing more is
// remembered, and those lines stay unread.
inline constexpr std::size_t kMaxReadMarks = std::size_t{1} << 17;

// 64-bit FNV-1a: stable across runs, builds and machines, as a file's keys must be.
std::uint64_t StableHash(std::string_view bytes, std::uint64_t seed = 0xcbf29ce484222325ull);

class ReadMarks {
 public:
  static std::uint64_t KeyOf(std::int32_t line, std::string_view text);

  bool IsRead(std::int32_t line, std::string_view text) const;
  // Remembers the line as read; true when it was not before.
  bool Mark(std::int32_t line, std::string_view text);
  std::size_t Count() const { return keys_.size(); }

  // Whether anything was marked since the marks were read or last written.
  bool Changed() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

  // The file's bytes, for the story known by `story` (see StableHash).
  std::string Encode(std::uint64_t story) const;
  // None for bytes that are damaged, belong to another story or hold too many marks.
  static std::optional<ReadMarks> Decode(std::string_view bytes, std::uint64_t story);

 private:
  std::vector<std::uint64_t> keys_;  // ascending, so that files come out alike
  bool changed_ = false;
};

// The marks of a story from `path`; a missing, damaged or foreign file gives none read,
// marked changed so that the next write replaces it. Never raises.
ReadMarks ReadMarksFile(const std::string& path, std::uint64_t story);
// Writes the marks to `path` in one piece; 0 or an InOutError code.
int WriteMarksFile(const std::string& path, std::uint64_t story, ReadMarks& marks);

// The marks the interpreter keeps up to date as text lines are shown; none by default.
void UseReadMarks(ReadMarks* marks);
ReadMarks* ActiveReadMarks();

}  // namespace vor
