/*
 * Decodes a Windows icon by reading its directory, choosing a non-PNG entry by nearness to 32 × 32
 * and then by bit count, and decoding that entry's DIB. The stored DIB height covers the colour
 * rows plus a 1-bit AND mask after them. The colour rows go through DecodeDibBits; transparency
 * then comes from the 32-bit alpha bytes when any is nonzero, otherwise from the mask, whose set
 * bits clear a pixel to 0.
 */
#include "media/icon_decoder.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "media/bmp_decoder.h"
#include "media/picture_messages.h"

namespace vor {
namespace {

constexpr int kPreferredSize = 32;

struct IconEntry {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  Bytes data;
};

bool IsPng(Bytes data) { return data.size() >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G'; }

std::vector<IconEntry> ReadDirectory(ByteReader& r) {
  // The reserved word must be 0 and the type 1, so a cursor file (type 2) is refused.
  if (r.U16() != 0 || r.U16() != 1) r.Fail();
  const int count = r.U16();
  if (count == 0) r.Fail();
  std::vector<IconEntry> entries;
  for (int i = 0; i < count; ++i) {
    IconEntry entry;
    entry.width = r.U8();
    entry.height = r.U8();
    const int colours = r.U8();
    r.Skip(3);  // reserved, planes
    entry.bitCount = r.U8();
    r.Skip(1);
    const std::uint32_t size = r.U32(), offset = r.U32();
    // A byte cannot hold 256, so a stored side of 0 stands for it.
    if (entry.width == 0) entry.width = 256;
    if (entry.height == 0) entry.height = 256;
    // Without a bit count one is taken from the colour count: 2 gives 1 bit, 16 gives 4, anything
    // else 8.
    if (entry.bitCount == 0) entry.bitCount = colours == 2 ? 1 : colours == 16 ? 4 : 8;
    // Such an entry is dropped rather than failed; if all are dropped DecodeIcon fails. The
    // subtraction form keeps offset + size from overflowing.
    if (offset >= r.Size() || size > r.Size() - offset) continue;  // points outside the file
    entry.data = r.TailFrom(offset, size);
    entries.push_back(entry);
  }
  return entries;
}

// Closest to 32 × 32 first, then the most colours; PNG-compressed entries are skipped.
std::optional<IconEntry> ChooseEntry(const std::vector<IconEntry>& entries) {
  std::optional<IconEntry> best;
  int bestDistance = 0;
  for (const IconEntry& entry : entries) {
    if (IsPng(entry.data)) continue;
    const int distance = std::abs(entry.width - kPreferredSize) + std::abs(entry.height - kPreferredSize);
    // A 48 × 48 and a 16 × 16 entry both have distance 32, so the higher bit count wins, and on a
    // full tie the first listed stays.
    if (!best || distance < bestDistance || (distance == bestDistance && entry.bitCount > best->bitCount)) {
      best = entry;
      bestDistance = distance;
    }
  }
  return best;
}

bool MaskBit(Bytes mask, std::size_t stride, int height, int x, int y) {
  // Rows are stored bottom-up, so output row y is stored row height - 1 - y; bits run from the
  // most significant, so x = 10 is byte 1, bit 5. A mask too short for this offset reads as clear.
  const std::size_t offset = static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x) / 8;
  return offset < mask.size() && ((mask[offset] >> (7 - x % 8)) & 1) != 0;
}

// 32-bit entries carry their own alpha; when any of it is set the AND mask is ignored.
bool ApplyAlphaChannel(const Dib& dib, Bytes bits, Image& image) {
  // The first pass only looks for any nonzero alpha byte; an all-zero alpha channel sends the
  // caller to the AND mask instead.
  if (dib.bitCount != 32) return false;
  const std::size_t stride = DibStride(dib.width, 32);
  bool any = false;
  for (int y = 0; y < dib.height; ++y) {
    for (int x = 0; x < dib.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(dib.height - 1 - y) * stride + static_cast<std::size_t>(x) * 4 + 3;
      if (at < bits.size() && bits[at] != 0) any = true;
    }
  }
  if (!any) return false;
  for (int y = 0; y < dib.height; ++y) {
    for (int x = 0; x < dib.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(dib.height - 1 - y) * stride + static_cast<std::size_t>(x) * 4 + 3;
      std::uint32_t& pixel = image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(dib.width) + static_cast<std::size_t>(x)];
      const std::uint32_t alpha = at < bits.size() ? bits[at] : 0;
      // Only the top byte changes, so a pixel with alpha 0 keeps its colour bits.
      pixel = alpha << 24 | (pixel & 0xFFFFFF);
    }
  }
  return true;
}

void ApplyMask(const Dib& dib, Bytes mask, Image& image) {
  const std::size_t stride = DibStride(dib.width, 1);
  for (int y = 0; y < dib.height; ++y) {
    for (int x = 0; x < dib.width; ++x) {
      if (MaskBit(mask, stride, dib.height, x, y)) {
        // A set mask bit makes the pixel transparent black.
        image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(dib.width) + static_cast<std::size_t>(x)] = 0;
      }
    }
  }
}

Image DecodeEntry(Bytes data) {
  ByteReader r(data, messages::kBadIcon);
  Dib dib = ReadDibInfo(r);
  // A 12-byte core header passes without a compression test; other headers must be uncompressed or
  // bitfields.
  if (dib.headerSize == 12 ? false : dib.compression != kBiRgb && dib.compression != kBiBitfields) r.Fail();
  dib.topDown = false;
  // A stored height of 64 gives 32 colour rows; a stored height of 1 halves to 0 and fails below.
  dib.height /= 2;  // the stored height counts the colour rows and the mask rows
  if (dib.width == 0 || dib.height == 0) r.Fail();
  // For 32 × 32 at 4 bits each row is 16 bytes, so 512 bytes of colour come before the mask.
  const std::size_t colourBytes = DibStride(dib.width, dib.bitCount) * static_cast<std::size_t>(dib.height);
  const Bytes bits = r.TailFrom(r.Position(), colourBytes);
  // Unlike DecodeDibBits, which fills a short file with palette entry 0, an icon with cut colour
  // rows fails.
  if (bits.size() < colourBytes) r.Fail();
  Image image = DecodeDibBits(dib, bits);
  // The mask starts right after the colour rows and may be short or absent; missing bytes count as
  // clear.
  if (!ApplyAlphaChannel(dib, bits, image)) ApplyMask(dib, r.TailFrom(r.Position() + colourBytes), image);
  return image;
}

}  // namespace

Image DecodeIcon(Bytes file) {
  ByteReader r(file, messages::kBadIcon);
  const std::optional<IconEntry> entry = ChooseEntry(ReadDirectory(r));
  if (!entry) r.Fail();
  return DecodeEntry(entry->data);
}

}  // namespace vor
