// A configuration file without a byte-order mark on POSIX: UTF-8, stray bytes read as Windows-1252.
#include <gtest/gtest.h>

#include "client/uClientConfig.h"

namespace kr::test {
namespace {

TEST(ConfigText, AnsiIsUtf8WithStrayBytesAsWindows1252) {
  EXPECT_EQ(DecodeConfigText("HOST=caf\xC3\xA9"), u"HOST=caf\u00E9");
  EXPECT_EQ(DecodeConfigText("HOST=caf\xE9\x80"), u"HOST=caf\u00E9\u20AC");
  EXPECT_EQ(DecodeConfigText("\xF0\x9F\x98\x80"), u"\U0001F600");
  EXPECT_EQ(DecodeConfigText("\xED\xA0\x80"), u"\u00ED\u00A0\u20AC");  // an encoded surrogate is no UTF-8
}

}  // namespace
}  // namespace kr::test
