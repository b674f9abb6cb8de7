// The sizes and fonts of the player's window that decide what a story shows: the
// checker cannot include the window, so the values it needs are repeated here, and a
// test of the window holds the two in agreement.
#pragma once

namespace vor::check::window {

struct Font {
  int pixelHeight;
  bool bold;
};

// The message label: left-aligned, no wrapping; a longer line is cut at its right edge.
inline constexpr int kMessageWidth = 193;
inline constexpr Font kMessageFont{13, true};

// The choice labels centre their caption; a longer one is cut at both edges. Up to
// four choices stand in one column of wide labels, five to eight in two narrow ones.
inline constexpr int kWideChoiceWidth = 195;
inline constexpr int kNarrowChoiceWidth = 96;
inline constexpr int kChoicesInOneColumn = 4;
inline constexpr Font kChoiceFont{12, true};

// The picture area centres the picture and clips what lies outside.
inline constexpr int kPictureAreaWidth = 208;
inline constexpr int kPictureAreaHeight = 128;

// The faces the window asks for, first installed one first.
inline constexpr const char* kFontFamilies[] = {"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "IPA Pゴシック"};

}  // namespace vor::check::window
