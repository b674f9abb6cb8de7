#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace vor::platform {
namespace {

TEST(CodePage, ShiftJisToUtf8) {
  EXPECT_EQ(SjisToUtf8("\x83\x5c\x81\x40" "a"), "ソ　a");
  EXPECT_EQ(SjisToUtf8("\x87\x40"), "①");  // a code page 932 extension
  EXPECT_EQ(SjisToUtf8("a\xff" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(SjisToUtf8("a\x82"), "a\xEF\xBF\xBD");  // a lead byte at the very end
  EXPECT_FALSE(SjisToUtf8Strict("a\xff").has_value());
  EXPECT_EQ(Utf8ToSjis("ソ"), std::string("\x83\x5c"));
}

}  // namespace
}  // namespace vor::platform
