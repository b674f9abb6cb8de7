// Code page 932 as lookup tables, written ahead of time by scripts/make-code-page-table
// so that every system converts alike and nothing asks the C library at run time.
#pragma once

#include <cstdint>

namespace vor::cp932 {

// Stands where a byte, a pair or a code point has no counterpart.
inline constexpr std::uint16_t kNone = 0xFFFF;

// The code point of each byte that is a character by itself.
extern const std::uint16_t kSingleByte[256];

// Pairs: a row per lead byte, 0x81-0x9F then 0xE0-0xFC; a column per trail byte, 0x40-0xFC.
inline constexpr int kLeadRows = 60;
inline constexpr unsigned char kFirstTrail = 0x40;
inline constexpr unsigned char kLastTrail = 0xFC;
extern const std::uint16_t kDoubleByte[kLeadRows][kLastTrail - kFirstTrail + 1];

// Basic-plane code point to Shift-JIS: the high byte picks a 256-entry block (block 0
// holds nothing), the low byte the entry. Values below 0x100 are single bytes.
extern const std::uint8_t kEncodeBlockOf[256];
extern const std::uint16_t kEncodeBlocks[][256];

// The tag characters: taken and written as nothing, the way the C library's converter
// has always treated them, so text carrying them still saves.
inline constexpr char32_t kFirstDropped = 0xE0000;
inline constexpr char32_t kLastDropped = 0xE007F;

}  // namespace vor::cp932
