// The window's zoom: on top of the screen's own scale factor, a reader may show the
// window at 1, 2, 3 or 4 times its size. The layout, the hit areas and everything the
// engine sees stay in the window's own units; only drawing and the toolkit's widget
// geometry are multiplied, so that text is drawn at the real resolution and a click
// lands on the control that covers that spot at any zoom.
#pragma once

#include <optional>

namespace vor {

inline constexpr int kSmallestZoom = 1;
inline constexpr int kLargestZoom = 4;
// Full screen may draw larger than any windowed zoom: as large as the screen allows.
inline constexpr int kLargestDrawnZoom = 64;

enum class ZoomStep { In, Out, Reset };

// The zoom after `step`, kept within 1..4.
int ZoomAfter(int zoom, ZoomStep step);

// The zoom the window is drawn at; 1 until it is set.
int WindowZoom();
void SetWindowZoom(int zoom);
// The factor of a full screen, kept within 1..kLargestDrawnZoom.
void SetDrawnZoom(int zoom);

// A window-unit length in the toolkit's units at the current zoom.
inline int Zoomed(int length) { return length * WindowZoom(); }

// The zoom the reader chose last, from the user's configuration ("v_or/v_or.conf" in
// the XDG configuration folder); 1 when none is stored or the value is out of range.
int StoredZoom();
// Remembers `zoom` there for the next start.
void StoreZoom(int zoom);

}  // namespace vor
