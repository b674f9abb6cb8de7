// Names compared the way an author reads them: "@South", "@south" and "＠ｓｏｕｔｈ" look
// like one name, while the player tells them apart. The checker uses this only to
// suggest the name that was probably meant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vor::check {

// `utf8` with letter case and the width of ASCII forms folded: full-width letters,
// digits and signs become their ASCII forms, the ideographic space a space, and ASCII
// letters lower case.
std::string FoldCaseAndWidth(std::string_view utf8);

// `utf8` with only the width of ASCII forms folded: "＃Ｃｇ" becomes "#Cg".
std::string FoldWidth(std::string_view utf8);

// Why two names that fold alike differ: "letter case" when only ASCII case differs,
// otherwise "full-width and half-width characters".
const char* HowNamesDiffer(std::string_view utf8a, std::string_view utf8b);

// The names among `candidates` (UTF-8) nearest to `missing` when folded alike: at most
// one edit apart, two for names of more than four characters, where a wrong, missing or
// extra character counts one and so do two neighbours swapped ("nroth" for "north").
// Nearest first, in the candidates' order among equals; empty when none is near.
std::vector<std::string> NearestNames(std::string_view missing, const std::vector<std::string>& candidates);

// A file name as found on disk, as UTF-8: names that are not UTF-8 are taken as Shift-JIS.
std::string DiskNameAsUtf8(const std::string& name);

// A path as UTF-8, each of its names converted on its own: a folder unpacked from a
// Windows archive keeps Shift-JIS names inside folders named in UTF-8. A name in
// neither is left as it is, for the printing to escape.
std::string PathAsUtf8(std::string_view path);

}  // namespace vor::check
