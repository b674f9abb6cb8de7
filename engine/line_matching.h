// Which line of an edited script is which line of the script before the edit, so that
// a reader's place survives the author's saving.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vor {

// A position in the edited script for a position in the old one.
struct MappedPosition {
  std::int32_t index = 0;
  // The old line is still there, unchanged or edited in place; false when it was
  // deleted (the index is then that of the first line after the deletion).
  bool kept = false;
};

class LineMatching {
 public:
  // Pairs equal lines of `oldLines` and `newLines`, keeping their order and pairing as
  // many as it can: the common start and end, then lines that occur once in both as
  // anchors, then a longest common subsequence between anchors where that is small
  // enough to compute.
  LineMatching(std::span<const std::string> oldLines, std::span<const std::string> newLines);

  // The new index of old line `oldIndex` when an equal line was paired with it; -1
  // when not. Raises the range error outside the old script.
  std::int32_t PartnerOf(std::int32_t oldIndex) const;

  // Where old position `oldIndex` (0 to the old line count) lies in the new script.
  // Between two paired lines, the old lines that differ stand for the new lines that
  // differ, one for one from the top: an edited line maps to its new text; old lines
  // beyond the new ones were deleted.
  MappedPosition Map(std::int32_t oldIndex) const;

  std::int32_t OldCount() const { return static_cast<std::int32_t>(partner_.size()); }
  std::int32_t NewCount() const { return newCount_; }

 private:
  std::vector<std::int32_t> partner_;
  std::int32_t newCount_ = 0;
};

}  // namespace vor
