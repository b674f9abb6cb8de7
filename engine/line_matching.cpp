/*
 * Pairs equal lines of an old and a new script into one new index per old line, with -1 for an
 * unpaired line. Matcher works on half-open ranges. It pairs the common start and end, then takes
 * lines found once on each side as anchors. It keeps the longest chain of anchors rising on both
 * sides and recurses into the gaps between them. A range with no anchors falls back to a longest
 * common subsequence table. Map then places unpaired old positions by their order within each gap.
 */
#include "engine/line_matching.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "common/errors.h"

namespace vor {
namespace {

using Lines = std::span<const std::string>;

// A longest common subsequence table of this many cells (two bytes each) at most;
// beyond it the lines between two anchors stay unpaired. Scripts hold at most 10,000
// lines, so lengths fit in 16 bits.
constexpr std::size_t kTableCells = std::size_t{1} << 22;

// Counts each distinct line; the positions are the last ones seen, which for a line counted once
// is its only one.
struct Occurrences {
  int inOld = 0;
  int inNew = 0;
  std::int32_t oldAt = 0;
  std::int32_t newAt = 0;
};

struct Anchor {
  std::int32_t oldAt;
  std::int32_t newAt;
};

// The longest run of anchors whose new positions rise with their old ones.
std::vector<Anchor> RisingAnchors(const std::vector<Anchor>& anchors) {
  // Longest increasing subsequence by binary search: tails[k] holds the anchor ending the best
  // chain of length k + 1, and before[i] links each anchor to its predecessor. For new positions
  // 3, 1, 2 the tails go [0], [1], [1, 2], and the chain read back from tails.back() is the
  // anchors at 1 and 2.
  std::vector<std::size_t> tails;  // index into anchors of the smallest tail of each length
  std::vector<std::ptrdiff_t> before(anchors.size(), -1);
  for (std::size_t i = 0; i < anchors.size(); ++i) {
    const auto place = std::lower_bound(tails.begin(), tails.end(), anchors[i].newAt,
                                        [&](std::size_t t, std::int32_t at) { return anchors[t].newAt < at; });
    if (place != tails.begin()) before[i] = static_cast<std::ptrdiff_t>(*(place - 1));
    if (place == tails.end())
      tails.push_back(i);
    else
      *place = i;
  }
  std::vector<Anchor> chain;
  for (std::ptrdiff_t i = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back()); i >= 0;
       i = before[static_cast<std::size_t>(i)])
    chain.push_back(anchors[static_cast<std::size_t>(i)]);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

class Matcher {
 public:
  Matcher(Lines oldLines, Lines newLines, std::vector<std::int32_t>& partner)
      : old_(oldLines), new_(newLines), partner_(partner) {}

  void Match(std::int32_t o0, std::int32_t o1, std::int32_t n0, std::int32_t n1) {
    while (o0 < o1 && n0 < n1 && Old(o0) == New(n0)) Pair(o0++, n0++);
    while (o0 < o1 && n0 < n1 && Old(o1 - 1) == New(n1 - 1)) Pair(--o1, --n1);
    // Once either range is used up, nothing is left to pair.
    if (o0 == o1 || n0 == n1) return;
    // Uniqueness is judged within the range alone, so a line repeated elsewhere can still anchor a
    // gap.
    const std::vector<Anchor> anchors = RisingAnchors(UniqueLines(o0, o1, n0, n1));
    if (anchors.empty()) {
      MatchByTable(o0, o1, n0, n1);
      return;
    }
    for (const Anchor& anchor : anchors) {
      Match(o0, anchor.oldAt, n0, anchor.newAt);
      Pair(anchor.oldAt, anchor.newAt);
      o0 = anchor.oldAt + 1;
      n0 = anchor.newAt + 1;
    }
    Match(o0, o1, n0, n1);
  }

 private:
  const std::string& Old(std::int32_t i) const { return old_[static_cast<std::size_t>(i)]; }
  const std::string& New(std::int32_t i) const { return new_[static_cast<std::size_t>(i)]; }
  void Pair(std::int32_t o, std::int32_t n) { At(partner_, o) = n; }

  // Lines that occur exactly once on each side, in old order.
  std::vector<Anchor> UniqueLines(std::int32_t o0, std::int32_t o1, std::int32_t n0, std::int32_t n1) const {
    std::unordered_map<std::string_view, Occurrences> seen;
    for (std::int32_t i = o0; i < o1; ++i) {
      // Keys are views into the spans' own strings, which outlive the map.
      Occurrences& o = seen[Old(i)];
      ++o.inOld;
      o.oldAt = i;
    }
    for (std::int32_t i = n0; i < n1; ++i) {
      const auto found = seen.find(New(i));
      if (found == seen.end()) continue;
      ++found->second.inNew;
      found->second.newAt = i;
    }
    std::vector<Anchor> anchors;
    for (std::int32_t i = o0; i < o1; ++i) {
      const Occurrences& o = seen.at(Old(i));
      if (o.inOld == 1 && o.inNew == 1) anchors.push_back({i, o.newAt});
    }
    return anchors;
  }

  void MatchByTable(std::int32_t o0, std::int32_t o1, std::int32_t n0, std::int32_t n1) {
    const std::size_t rows = static_cast<std::size_t>(o1 - o0) + 1;
    const std::size_t cols = static_cast<std::size_t>(n1 - n0) + 1;
    // The table has one extra zero row and column. Dividing instead of multiplying keeps this
    // check from overflowing, so 2048 by 2048 cells pass and 2049 by 2048 do not.
    if (rows > kTableCells / cols) return;
    // length[i][j]: the longest common subsequence of old lines from o0 + i and new
    // lines from n0 + j on.
    std::vector<std::uint16_t> length(rows * cols, 0);
    const auto cell = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return length[i * cols + j]; };
    for (std::size_t i = rows - 1; i-- > 0;)
      for (std::size_t j = cols - 1; j-- > 0;)
        cell(i, j) = Old(o0 + static_cast<std::int32_t>(i)) == New(n0 + static_cast<std::int32_t>(j))
                         ? static_cast<std::uint16_t>(cell(i + 1, j + 1) + 1)
                         : std::max(cell(i + 1, j), cell(i, j + 1));
    // Equal lines are paired at once, since that cell equals its diagonal neighbour plus one; ties
    // skip the old line.
    std::size_t i = 0, j = 0;
    while (i + 1 < rows && j + 1 < cols) {
      const std::int32_t o = o0 + static_cast<std::int32_t>(i), n = n0 + static_cast<std::int32_t>(j);
      if (Old(o) == New(n)) {
        Pair(o, n);
        ++i;
        ++j;
      } else if (cell(i + 1, j) >= cell(i, j + 1)) {
        ++i;
      } else {
        ++j;
      }
    }
  }

  Lines old_;
  Lines new_;
  std::vector<std::int32_t>& partner_;
};

}  // namespace

LineMatching::LineMatching(std::span<const std::string> oldLines, std::span<const std::string> newLines)
    : partner_(oldLines.size(), -1), newCount_(static_cast<std::int32_t>(newLines.size())) {
  Matcher(oldLines, newLines, partner_)
      .Match(0, static_cast<std::int32_t>(oldLines.size()), 0, static_cast<std::int32_t>(newLines.size()));
}

std::int32_t LineMatching::PartnerOf(std::int32_t oldIndex) const { return At(partner_, oldIndex); }

MappedPosition LineMatching::Map(std::int32_t oldIndex) const {
  // The old line count itself is a valid position: the end of the script.
  if (oldIndex < 0 || oldIndex > OldCount()) throw RangeError();
  if (oldIndex < OldCount() && PartnerOf(oldIndex) >= 0) return {PartnerOf(oldIndex), true};
  // The unpaired stretch around the position, on both sides.
  std::int32_t before = oldIndex - 1;
  while (before >= 0 && PartnerOf(before) < 0) --before;
  std::int32_t after = oldIndex;
  while (after < OldCount() && PartnerOf(after) < 0) ++after;
  const std::int32_t newFirst = before >= 0 ? PartnerOf(before) + 1 : 0;
  const std::int32_t newEnd = after < OldCount() ? PartnerOf(after) : newCount_;
  const std::int32_t offset = oldIndex - (before + 1);
  // Old lines A X Y B against new lines A Z B: X maps to 1, kept; Y maps to 2, not kept; position
  // 4 maps to 3, not kept.
  if (oldIndex < OldCount() && newFirst + offset < newEnd) return {newFirst + offset, true};
  return {newEnd, false};
}

}  // namespace vor
