// Windows metafiles (.wmf, with or without the placeable header) and enhanced
// metafiles (.emf), played onto a transparent canvas of the picture's size.
#pragma once

#include "media/byte_reader.h"
#include "media/picture.h"

namespace vor {

class MetafilePlayer;

// Both raise "メタファイルが不正です" for a file they cannot play.
Image RenderWindowsMetafile(Bytes file);
Image RenderEnhancedMetafile(Bytes file);

// The same, holding only the part that `area` shows (all of it without an area): the
// canvas is the size of that part, the mapping the same.
PicturePart RenderWindowsMetafilePart(Bytes file, const std::optional<ShowArea>& area);
PicturePart RenderEnhancedMetafilePart(Bytes file, const std::optional<ShowArea>& area);

// A DIB packed in a record (BITMAPINFO, then bits) as an image; empty when the info
// cannot be read.
// Decoding counts against `player`'s work budget, a pixel a unit, before any pixel
// is taken: a record may claim a bitmap of the largest size and repeat it.
Image DecodeRecordDib(Bytes info, Bytes bits, MetafilePlayer& player);

}  // namespace vor
