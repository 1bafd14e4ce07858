// On POSIX the "ANSI code page" is UTF-8 with a byte-by-byte Windows-1252 fallback.
#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace kr::platform {
namespace {

TEST(CodePage, AnsiToUtf16ReadsUtf8AndFallsBackByteByByteTo1252) {
  struct Case {
    const char* what;
    std::string in;
    std::u16string out;
  };
  const Case cases[] = {
      {"ASCII", "SN 12", u"SN 12"},
      {"UTF-8", "\xC3\x84rger", u"\u00C4rger"},
      {"UTF-8 outside the BMP", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"1252 lead byte before ASCII", "\xC4\x41", u"\u00C4A"},
      {"1252 range 80..9F", "\x80\x99\x9F", u"\u20AC\u2122\u0178"},
      {"undefined 1252 codes", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
      {"valid and invalid mixed", "\xE2\x82\xAC=\x80", u"\u20AC=\u20AC"},
      {"truncated sequence at the end", "ab\xE2\x82", u"ab\u00E2\u201A"},
      {"overlong form", "\xC0\xAF", u"\u00C0\u00AF"},
      {"surrogate code point", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
      {"zero bytes kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(AnsiToUtf16(c.in), c.out) << c.what;
}

TEST(CodePage, Utf16ToAnsiIsUtf8) {
  EXPECT_EQ(Utf16ToAnsi(u"\u00C4rger \u20AC"), "\xC3\x84rger \xE2\x82\xAC");
  EXPECT_EQ(Utf16ToAnsi(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16ToAnsi(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");  // lone surrogate replaced
  EXPECT_EQ(AnsiToUtf16(Utf16ToAnsi(u"Gr\u00FC\u00DFe")), u"Gr\u00FC\u00DFe");
}

}  // namespace
}  // namespace kr::platform
