#include "media/picture_files.h"

#include <optional>
#include <vector>

#include "common/errors.h"
#include "common/shift_jis_text.h"
#include "media/bmp_decoder.h"
#include "media/byte_source.h"
#include "media/icon_decoder.h"
#include "media/jpeg_decoder.h"
#include "media/metafile_decoder.h"
#include "media/picture_messages.h"
#include "common/code_page.h"
#include "common/file_size_limits.h"
#include "common/file_system.h"
#include "common/file_names.h"

namespace vor {
namespace {

int displayBitsPerPixel = 24;

enum class PictureFormat { Metafile, EnhancedMetafile, Icon, Bitmap, Jpeg };

struct FormatEntry {
  const char* extension;  // lower case, no dot
  PictureFormat format;
};

// The toolkit's four formats, then the two JPEG entries the player adds.
constexpr FormatEntry kPictureFormats[] = {
    {"wmf", PictureFormat::Metafile}, {"emf", PictureFormat::EnhancedMetafile},
    {"ico", PictureFormat::Icon},     {"bmp", PictureFormat::Bitmap},
    {"jpeg", PictureFormat::Jpeg},    {"jpg", PictureFormat::Jpeg},
};

std::optional<PictureFormat> FindFormat(const std::string& extension) {
  std::string lower = extension;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const FormatEntry& entry : kPictureFormats) {
    if (lower == entry.extension) return entry.format;
  }
  return std::nullopt;
}

std::string UnknownExtensionMessage(const std::string& extension) {
  std::string message = messages::kUnknownExtension;
  message.replace(message.find("%s"), 2, SjisToUtf8(extension));
  return message;
}

// What the format's decoder says of a file larger than any picture a story holds.
std::string TooLargeMessage(PictureFormat format) {
  switch (format) {
    case PictureFormat::Jpeg: return JpegTooLargeMessage();
    case PictureFormat::Bitmap: return messages::kBadBitmap;
    case PictureFormat::Icon: return messages::kBadIcon;
    case PictureFormat::Metafile:
    case PictureFormat::EnhancedMetafile: return messages::kBadMetafile;
  }
  return messages::kStreamReadError;
}

// Opens the picture, refusing a file beyond the limit before anything is read.
FileSource OpenPicture(const std::string& path, PictureFormat format) {
  FileSource file(ResolveFileName(path));
  if (file.Size() > kMaxPictureFileBytes) throw PictureError(TooLargeMessage(format));
  return file;
}

// Read in one piece of the file's size, so that a large file is held once, not twice.
std::vector<std::uint8_t> ReadPictureBytes(const std::string& path, PictureFormat format) {
  FileSource file = OpenPicture(path, format);
  std::vector<std::uint8_t> data(static_cast<std::size_t>(file.Size()));
  file.Read(0, data.size(), data.data());
  file.Close();
  return data;
}

// A bitmap is read in pieces from the file: a large one is never held whole.
PicturePart ReadBitmapPart(const std::string& path, const std::optional<ShowArea>& area) {
  FileSource file = OpenPicture(path, PictureFormat::Bitmap);
  PicturePart part = DecodeBmpPart(file, area);
  file.Close();
  return part;
}

std::shared_ptr<Picture> DecodePicture(PictureFormat format, const std::string& path, const std::optional<ShowArea>& area) {
  switch (format) {
    case PictureFormat::Jpeg:
      return std::make_shared<JpegPicture>(ReadPictureBytes(path, format), DisplayBitsPerPixel() <= 8, area);
    case PictureFormat::Bitmap:
      return std::make_shared<DecodedPicture>(ReadBitmapPart(path, area));
    case PictureFormat::Icon:
      return std::make_shared<DecodedPicture>(DecodeIcon(ReadPictureBytes(path, format)), true);
    case PictureFormat::Metafile:
      return std::make_shared<DecodedPicture>(RenderWindowsMetafilePart(ReadPictureBytes(path, format), area), true);
    case PictureFormat::EnhancedMetafile:
      return std::make_shared<DecodedPicture>(RenderEnhancedMetafilePart(ReadPictureBytes(path, format), area), true);
  }
  return nullptr;
}

}  // namespace

std::string PictureExtension(const std::string& path) {
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '.' || c == '\\' || c == ':') last = i;
    if (IsLeadByte(static_cast<unsigned char>(c))) ++i;  // its trail byte may look like "\"
  }
  if (last == std::string::npos || path[last] != '.') return {};
  return path.substr(last + 1);
}

std::shared_ptr<Picture> LoadPicture(const std::string& path, const std::optional<ShowArea>& area) {
  if (!FileExists(path)) return nullptr;
  const std::string extension = PictureExtension(path);
  const std::optional<PictureFormat> format = FindFormat(extension);
  if (!format) throw PictureError(UnknownExtensionMessage(extension));
  return DecodePicture(*format, path, area);
}

void SetDisplayBitsPerPixel(int bits) { displayBitsPerPixel = bits; }

int DisplayBitsPerPixel() { return displayBitsPerPixel; }

}  // namespace vor
