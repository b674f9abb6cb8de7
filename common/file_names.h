// Story file names on Linux. Stories name their files as Windows does ("dat\1.txt",
// Shift-JIS bytes) and come from a case-insensitive file system; this maps such a name
// onto a path that exists here.
#pragma once

#include <string>
#include <string_view>

namespace vor {

// The path to open for `storyName`, relative to the working directory: "\" becomes
// "/"; each component is taken as written, else in its UTF-8 form, else the first
// directory entry that matches ignoring letter case. When nothing matches, the name as
// written (with "/") is returned, so that opening it fails or creates it.
std::string ResolveFileName(std::string_view storyName);

// Whether an ordinary file (not a directory) answers to `storyName`.
bool FileExists(std::string_view storyName);

// The same, relative to `folder` (a path of this system, taken as it stands) instead of
// the working directory; the result begins with `folder`.
std::string ResolveFileNameIn(const std::string& folder, std::string_view storyName);
bool FileExistsIn(const std::string& folder, std::string_view storyName);

// How `storyName` was found: as written, or only through a fallback.
enum class NameMatch { Exact, Utf8Form, CaseFolded, Missing };
NameMatch HowFound(std::string_view storyName);

}  // namespace vor
