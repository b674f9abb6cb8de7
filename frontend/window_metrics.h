// The sizes and fonts of the player's window that decide what a story shows. The
// window's definition is built from them, the engine is configured from them, and the
// checker measures a story's text against them.
#pragma once

#include <cstdint>

namespace vor::window {

struct Font {
  int pixelHeight;
  bool bold;
};

// The client area and the two pages that cover it.
inline constexpr int kClientWidth = 206;
inline constexpr int kClientHeight = 190;
inline constexpr int kPageWidth = 208;
inline constexpr int kPageHeight = 192;

// The message label: left-aligned, no wrapping; a longer line is cut at its right edge.
inline constexpr int kMessageWidth = 193;
inline constexpr Font kMessageFont{13, true};
inline constexpr std::int32_t kMessageLines = 4;

// The choice labels centre their caption; a longer one is cut at both edges. Up to
// four choices stand in one column of wide labels, five to eight in two narrow ones.
inline constexpr std::int32_t kChoiceLabels = 8;
inline constexpr int kWideChoiceWidth = 195;
inline constexpr int kNarrowChoiceWidth = 96;
inline constexpr int kChoicesInOneColumn = kChoiceLabels / 2;
inline constexpr Font kChoiceFont{12, true};

// The picture area centres the picture and clips what lies outside.
inline constexpr int kPictureAreaWidth = 208;
inline constexpr int kPictureAreaHeight = 128;

// The faces the window asks for, first installed one first.
inline constexpr const char* kFontFamilies[] = {"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "IPA Pゴシック"};

// Sets the engine's page and menu sizes to this window's.
void ConfigureEngineForWindow();

}  // namespace vor::window
