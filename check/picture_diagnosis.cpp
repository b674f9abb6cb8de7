/*
 * Explains a refused picture from its leading bytes and its extension. PictureRejectionReason
 * sniffs the format from the signature, compares it with the format the extension promises and
 * words any mismatch. When they agree, a BMP is checked against the size its header declares, and
 * a JPEG is walked segment by segment up to its frame header. An unrecognised signature gives no
 * reason, leaving the decoder's message.
 */
#include "check/picture_diagnosis.h"

#include <cstdint>

#include "check/findings.h"

namespace vor::check {
namespace {

enum class Format { Unknown, Bmp, Jpeg, Png, Gif, Tiff, Webp };

Format FormatOf(std::string_view bytes) {
  if (bytes.starts_with("BM")) return Format::Bmp;
  if (bytes.starts_with("\xFF\xD8")) return Format::Jpeg;
  if (bytes.starts_with("\x89PNG")) return Format::Png;
  if (bytes.starts_with("GIF8")) return Format::Gif;
  if (bytes.starts_with("II*") || bytes.starts_with("MM")) return Format::Tiff;
  if (bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") return Format::Webp;
  return Format::Unknown;
}

const char* FormatName(Format format) {
  switch (format) {
    case Format::Bmp: return "BMP";
    case Format::Jpeg: return "JPEG";
    case Format::Png: return "PNG";
    case Format::Gif: return "GIF";
    case Format::Tiff: return "TIFF";
    case Format::Webp: return "WebP";
    default: return "";
  }
}

Format FormatOfExtension(std::string_view extension) {
  std::string lower(extension);
  // Lower-cases ASCII letters only, so "JPG" and "Jpeg" both match below.
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  if (lower == "bmp") return Format::Bmp;
  if (lower == "jpg" || lower == "jpeg") return Format::Jpeg;
  return Format::Unknown;
}

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Little-endian: the loop starts at the highest byte, so 36 0A 00 00 gives 0x0A36, which is
  // 2614. Callers need at + 4 bytes; BmpReason checks for 14 first.
  for (std::size_t k = 4; k-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

std::optional<std::string> BmpReason(std::string_view bytes) {
  if (bytes.size() < 14) return "the file is cut short: " + Count(bytes.size()) + " bytes, less than a bitmap's header";
  // The declared file size follows "BM". A value above the bytes at hand means the file was cut,
  // while a file longer than declared is accepted.
  const std::uint32_t declared = Le32(bytes, 2);
  if (declared > bytes.size())
    return "the file is cut short: " + Count(bytes.size()) + " of the " + Count(declared) + " bytes its header declares";
  return std::nullopt;
}

// The frame header of a JPEG tells its coding and its colour channels.
std::optional<std::string> JpegReason(std::string_view bytes) {
  // Segments start after the two-byte start marker. Each has 0xFF, a marker byte and a big-endian
  // length that counts itself, hence the step of 2 + length.
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
    const auto marker = static_cast<unsigned char>(bytes[at + 1]);
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
                               static_cast<unsigned char>(bytes[at + 3]);
    // The frame markers of the JPEG standard; 0xC4, 0xC8 and 0xCC lie in that range but are not
    // frames.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && at + 10 <= bytes.size()) {
      const auto precision = static_cast<unsigned char>(bytes[at + 4]);
      const auto channels = static_cast<unsigned char>(bytes[at + 9]);
      // Tested in this order, so 4 channels are reported as CMYK whatever the coding, and 0xCA and
      // 0xCE as arithmetic-coded. That leaves the progressive test only 0xC2 and 0xC6.
      if (channels == 4) return std::string("a CMYK JPEG, with 4 colour channels, which the player cannot show; save it as RGB");
      if (precision != 8) return "a " + std::to_string(precision) + "-bit JPEG; the player shows only 8-bit ones";
      if (marker >= 0xC9) return std::string("an arithmetic-coded JPEG; save it with Huffman coding");
      if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE)
        return std::string("a progressive JPEG whose data the player cannot decode; save it as a baseline JPEG");
      return std::nullopt;
    }
    // Scan data begins before any frame header was seen: nothing more to tell.
    if (marker == 0xDA) return std::nullopt;
    at += 2 + length;
  }
  return "the file is cut short after " + Count(bytes.size()) + " bytes, inside the JPEG header";
}

}  // namespace

std::optional<std::string> PictureRejectionReason(std::string_view bytes, std::string_view extension) {
  if (bytes.empty()) return std::string("the file is empty");
  const Format format = FormatOf(bytes);
  const Format expected = FormatOfExtension(extension);
  // A PNG under a .png name has expected Unknown, so its message leaves the name out; a JPEG under
  // a .bmp name is told to take .jpg.
  if (format != Format::Unknown && format != expected) {
    const std::string name = FormatName(format);
    if (format == Format::Bmp || format == Format::Jpeg)
      return "the file is a " + name + " picture under a ." + std::string(extension) + " name; name it ." +
             (format == Format::Bmp ? "bmp" : "jpg");
    return "the file is a " + name + " picture" +
           (expected == Format::Unknown ? std::string() : " under a ." + std::string(extension) + " name") +
           "; the player shows BMP and JPEG pictures: convert it to one of those";
  }
  if (format == Format::Bmp) return BmpReason(bytes);
  if (format == Format::Jpeg) return JpegReason(bytes);
  return std::nullopt;
}

}  // namespace vor::check
