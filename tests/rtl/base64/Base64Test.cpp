#include <gtest/gtest.h>

#include "rtl/Base64.h"

namespace kr {
namespace {

TEST(Base64, KnownVectorsBothWays) {
  const std::pair<std::string, std::string> cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}, {std::string("\0\xFF\n", 3), "AP8K"}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64Encode(bytes), text);
    EXPECT_EQ(Base64Decode(text), bytes);
  }
}

TEST(Base64, RefusesWhatIsNotPaddedBase64) {
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v\n", "Zm 9", "Zm9v!A==", "=Zm9"}) EXPECT_FALSE(Base64Decode(bad)) << bad;
}

}  // namespace
}  // namespace kr
