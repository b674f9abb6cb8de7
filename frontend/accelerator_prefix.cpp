/*
 * Gives each caption character its role, scanning left to right and remembering whether the
 * previous character was a single "&".
 */
#include "frontend/accelerator_prefix.h"

namespace vor {

std::vector<CaptionChar> CaptionCharRoles(const std::vector<bool>& isAmpersand) {
  std::vector<CaptionChar> roles;
  roles.reserve(isAmpersand.size());
  bool underlineNext = false;
  for (std::size_t i = 0; i < isAmpersand.size(); ++i) {
    if (isAmpersand[i] && !underlineNext) {
      // For example, "a&&b&c" gives Drawn, Escape, Drawn, Drawn, Prefix, Underlined; a trailing
      // "&" is a Prefix with nothing after it.
      if (i + 1 < isAmpersand.size() && isAmpersand[i + 1]) {
        roles.push_back(CaptionChar::Escape);
        roles.push_back(CaptionChar::Drawn);
        ++i;
      } else {
        roles.push_back(CaptionChar::Prefix);
        underlineNext = true;
      }
      continue;
    }
    roles.push_back(underlineNext ? CaptionChar::Underlined : CaptionChar::Drawn);
    underlineNext = false;
  }
  return roles;
}

}  // namespace vor
