// Error texts come from the system's message table, Winsock's codes included.
#include <gtest/gtest.h>

#include "platform/System.h"
#include "platform/win32/Win32.h"
#include "rtl/Utf.h"
#include "tests/support/Platform.h"

namespace kr::test {
namespace {

class Win32ErrorText : public ::testing::TestWithParam<int> {};

TEST_P(Win32ErrorText, IsTheSystemsOneLineText) {
  const std::u16string text = platform::ErrorText(GetParam());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(Utf16ToUtf8(text).rfind("Unknown error", 0), std::string::npos) << Utf16ToUtf8(text);
  EXPECT_NE(text.back(), u'\n');
  EXPECT_NE(text.back(), u'\r');
}

INSTANTIATE_TEST_SUITE_P(Codes, Win32ErrorText,
                         ::testing::Values(ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, WSAECONNREFUSED, WSAECONNRESET,
                                           WSAHOST_NOT_FOUND));

TEST(Win32ErrorTextGaps, MostWinsockCodesHaveNoTextUnderWine) {
  const std::string text = Utf16ToUtf8(platform::ErrorText(WSAETIMEDOUT));
  if (RunningUnderWine()) {
    // Wine 8's message table knows only a few Winsock codes (refused, reset, host not found, ...).
    EXPECT_EQ(text, "Unknown error 10060") << "Wine now has the text: drop this branch";
  } else {
    EXPECT_EQ(text.rfind("Unknown error", 0), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace kr::test
