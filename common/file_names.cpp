/*
 * Maps a story's Windows-style file name onto a path of this system, one component at a time.
 * SplitComponents cuts the name at separators, Resolve walks the parts from a base folder, and
 * FindEntry looks each part up through Files(): as written, then in its strict Shift-JIS-to-UTF-8
 * form, then by comparing Fold of each directory entry. The NameMatch passed along keeps the
 * weakest way any part was found.
 */
#include "common/file_names.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/code_page.h"
#include "common/file_system.h"

namespace vor {
namespace {

constexpr bool IsSjisLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Splits a story name at "\" and "/" where a character begins: the trail byte of a
// double-byte character such as "ソ" (0x83 0x5C) is no separator.
std::vector<std::string> SplitComponents(std::string_view name) {
  // It starts with one empty part, so a leading separator leaves an empty first part, which
  // Resolve reads as an absolute path; "dat\1.txt" gives "dat" and "1.txt".
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(name[i]);
    if (IsSjisLead(b) && i + 1 < name.size()) {
      parts.back() += name.substr(i, 2);
      ++i;
    } else if (b == '\\' || b == '/') {
      parts.emplace_back();
    } else {
      parts.back() += static_cast<char>(b);
    }
  }
  return parts;
}

bool Exists(const std::string& path) { return Files().KindOf(path) != EntryKind::Missing; }

std::string Join(const std::string& folder, const std::string& part) {
  // An empty folder means the working directory, so the part stands alone.
  if (folder.empty()) return part;
  if (folder == "/") return "/" + part;
  return folder + "/" + part;
}

// UTF-8 code points of a name, with letters folded the way a Windows volume folds
// them: ASCII, Latin-1, Greek, Cyrillic and the full-width Latin letters.
std::u32string Fold(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    char32_t cp = b;
    std::size_t len = 1;
    if (b >= 0xF0) { cp = b & 0x07; len = 4; }
    else if (b >= 0xE0) { cp = b & 0x0F; len = 3; }
    else if (b >= 0xC0) { cp = b & 0x1F; len = 2; }
    // Continuation bytes are not checked, and a sequence cut short at the end keeps the bits it
    // has.
    for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    // Upper case becomes lower case: 'D' (0x44) becomes 0x64 and Greek 0x391 becomes 0x3B1, while
    // Cyrillic 0x400-0x40F move up by 0x50.
    if ((cp >= U'A' && cp <= U'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x391 && cp <= 0x3AB) ||
        (cp >= 0x410 && cp <= 0x42F))
      cp += 0x20;
    else if (cp >= 0x400 && cp <= 0x40F)
      cp += 0x50;
    else if (cp >= 0xFF21 && cp <= 0xFF3A)
      cp += 0x20;
    out += cp;
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

// A directory entry's name as text: UTF-8 when it is valid UTF-8, else read as Shift-JIS.
std::string EntryText(const std::string& raw) {
  bool ascii = true;
  for (unsigned char c : raw) ascii = ascii && c < 0x80;
  if (ascii) return raw;
  if (IsValidUtf8(raw)) return raw;
  // A name that is neither ASCII nor UTF-8 is read as Shift-JIS, so it folds like a story's name;
  // bytes valid as neither stay as they are.
  if (auto fromSjis = SjisToUtf8Strict(raw)) return *fromSjis;
  return raw;
}

// Finds `part` in `folder`: as written, in its UTF-8 form, or ignoring letter case.
std::optional<std::string> FindEntry(const std::string& folder, const std::string& part, NameMatch& match) {
  if (part.empty() || part == "." || part == "..") {
    // These parts are never folded, and an empty part, as after a trailing separator, is kept even
    // when nothing exists.
    return Exists(Join(folder, part)) || part.empty() ? std::optional(part) : std::nullopt;
  }
  if (Exists(Join(folder, part))) return part;
  const std::optional<std::string> utf8 = SjisToUtf8Strict(part);
  if (utf8 && *utf8 != part && Exists(Join(folder, *utf8))) {
    // Only Exact is raised here, so CaseFolded from an earlier part stands.
    if (match == NameMatch::Exact) match = NameMatch::Utf8Form;
    return *utf8;
  }
  const std::u32string wanted = Fold(utf8 ? *utf8 : part);
  std::optional<std::string> found;
  // The first entry in listing order whose folded text equals the folded name wins; its own bytes
  // are returned, not its text.
  for (const std::string& name : Files().ListFolder(folder)) {
    if (Fold(EntryText(name)) == wanted) {
      found = name;
      break;
    }
  }
  if (found) match = NameMatch::CaseFolded;
  return found;
}

struct Resolution {
  std::string path;
  NameMatch match;
};

Resolution Resolve(std::string_view storyName, const std::string& base = {}) {
  const std::vector<std::string> parts = SplitComponents(storyName);
  std::string folder = base;
  NameMatch match = NameMatch::Exact;
  bool lost = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // The folder becomes "/" whatever the base.
    if (i == 0 && part.empty() && parts.size() > 1) {  // an absolute path
      folder.assign(1, '/');
      continue;
    }
    std::optional<std::string> entry;
    if (!lost) entry = FindEntry(folder, part, match);
    if (!entry) {
      // Once a part is missing, no later part is searched: the rest are joined as written and the
      // match stays Missing.
      lost = true;
      match = NameMatch::Missing;
      entry = part;
    }
    folder = Join(folder, *entry);
  }
  return {folder, match};
}

}  // namespace

std::string ResolveFileName(std::string_view storyName) { return Resolve(storyName).path; }

NameMatch HowFound(std::string_view storyName) { return Resolve(storyName).match; }

bool FileExists(std::string_view storyName) { return FileExistsIn({}, storyName); }

std::string ResolveFileNameIn(const std::string& folder, std::string_view storyName) {
  return Resolve(storyName, folder).path;
}

bool FileExistsIn(const std::string& folder, std::string_view storyName) {
  // A folder answering to the name gives false, as a missing one does.
  return Files().KindOf(ResolveFileNameIn(folder, storyName)) == EntryKind::File;
}

}  // namespace vor
