// On Windows the "ANSI code page" is the system's CP_ACP. The suite runs with Windows-1252 as that page,
// as Wine and Western-European Windows set it.
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/win32/Win32.h"

namespace kr::platform {
namespace {

class CodePage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(GetACP(), 1252u) << "the cases are written for Windows-1252"; }
};

TEST_F(CodePage, AnsiToUtf16ReadsEveryByteAsOne1252Character) {
  struct Case {
    const char* what;
    std::string in;
    std::u16string out;
  };
  const Case cases[] = {
      {"ASCII", "SN 12", u"SN 12"},
      {"1252 range 80..9F", "\x80\x99\x9F", u"\u20AC\u2122\u0178"},
      {"a UTF-8 sequence is two 1252 characters", "\xC3\x84", u"\u00C3\u201E"},
      {"undefined 1252 codes", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
      {"zero bytes kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"empty", "", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(AnsiToUtf16(c.in), c.out) << c.what;
}

TEST_F(CodePage, Utf16ToAnsiWrites1252AndReplacesWhatItCannotHold) {
  EXPECT_EQ(Utf16ToAnsi(u"\u00C4rger \u20AC"), "\xC4rger \x80");
  EXPECT_EQ(Utf16ToAnsi(u"\u4E00x"), "?x");
  EXPECT_EQ(Utf16ToAnsi(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(all)), all);
}

}  // namespace
}  // namespace kr::platform
