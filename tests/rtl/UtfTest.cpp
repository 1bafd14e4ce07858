#include <gtest/gtest.h>

#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr {
namespace {

struct TValidCase {
  friend void PrintTo(const TValidCase& aCase, std::ostream* aOut) { *aOut << aCase.Name; }
  const char* Name;
  std::string Utf8;
  std::u16string Utf16;
};

class Utf8RoundTrip : public ::testing::TestWithParam<TValidCase> {};

TEST_P(Utf8RoundTrip, DecodesAndEncodesBack) {
  const auto& c = GetParam();
  EXPECT_EQ(Utf8ToUtf16(c.Utf8), c.Utf16);
  EXPECT_EQ(Utf16ToUtf8(c.Utf16), c.Utf8);
  EXPECT_EQ(Utf8Length(c.Utf16), c.Utf8.size());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8RoundTrip,
    ::testing::Values(TValidCase{"Empty", "", u""}, TValidCase{"Ascii", "abc\r\n\x1d", u"abc\r\n\x1d"},
                      TValidCase{"TwoBytes", "\xC3\xA9", u"\u00E9"}, TValidCase{"ThreeBytes", "\xE2\x82\xAC", u"\u20AC"},
                      TValidCase{"LastBmp", "\xEF\xBF\xBF", u"\uFFFF"},
                      TValidCase{"SurrogatePair", "\xF0\x9F\x98\x80", u"\U0001F600"},
                      TValidCase{"Highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                      TValidCase{"ByteOrderMarkIsKept", "\xEF\xBB\xBFx", u"\uFEFFx"}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST(Utf8Strict, RejectsMalformedSequences) {
  const std::string bad[] = {
      "\x80",              // stray continuation byte
      "\xC0\xAF",          // overlong '/'
      "\xC1\xBF",          // overlong
      "\xE0\x80\xAF",      // overlong three-byte form
      "\xF0\x80\x80\xAF",  // overlong four-byte form
      "\xED\xA0\x80",      // a surrogate code point
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",  // lead byte beyond the range
      "\xC3",              // truncated at the end
      "\xE2\x82",          // truncated at the end
      "\xE2\x28\xA1",      // continuation missing in the middle
      "ab\xFF",            // never valid
  };
  for (const auto& text : bad) {
    EXPECT_THROW(Utf8ToUtf16(text), EEncodingError) << ::testing::PrintToString(text);
  }
}

TEST(Utf16ToUtf8, WritesUnpairedSurrogatesAsReplacementCharacter) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', u'\xDC00', u'b'}), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(Utf8Length(std::u16string(1, u'\xD800')), 3u);
}

}  // namespace
}  // namespace kr
