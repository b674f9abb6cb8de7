// The keys a reader can use, as the help box lists them (F1); the manual page and the
// README list the same. One row a key or group of keys, in Japanese, UTF-8.
#pragma once

#include <span>
#include <string_view>

namespace vor {

struct KeyHelpRow {
  std::string_view keys;
  std::string_view action;
};

std::span<const KeyHelpRow> KeyHelp();

// The title of the help box.
inline constexpr std::string_view kKeyHelpTitle = "キー操作";

}  // namespace vor
