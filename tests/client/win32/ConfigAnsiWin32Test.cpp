// A configuration file without a byte-order mark on Windows: the ANSI code page, 1252 in the suite.
#include <gtest/gtest.h>

#include "client/uClientConfig.h"
#include "platform/win32/Win32.h"

namespace kr::test {
namespace {

TEST(ConfigText, AnsiIsTheAnsiCodePage) {
  ASSERT_EQ(GetACP(), 1252u) << "the cases are written for Windows-1252";
  EXPECT_EQ(DecodeConfigText("HOST=caf\xE9\x80"), u"HOST=caf\u00E9\u20AC");
  EXPECT_EQ(DecodeConfigText("HOST=caf\xC3\xA9"), u"HOST=caf\u00C3\u00A9");  // UTF-8 without a mark is not UTF-8
}

}  // namespace
}  // namespace kr::test
