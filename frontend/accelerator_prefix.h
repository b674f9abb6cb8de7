// How a label treats "&" in its caption, as Windows labels do: a single "&" is not
// drawn and underlines the character after it; "&&" draws one "&". The window draws by
// it and the checker warns by it, each over characters of its own kind.
#pragma once

#include <vector>

namespace vor {

enum class CaptionChar {
  Drawn,
  Underlined,  // drawn, underlined by the prefix before it
  Prefix,      // a single "&": not drawn
  Escape,      // the first "&" of "&&": not drawn, the second is
};

// The role of each character of one caption line; `isAmpersand[i]` says whether its
// i-th character is "&".
std::vector<CaptionChar> CaptionCharRoles(const std::vector<bool>& isAmpersand);

}  // namespace vor
