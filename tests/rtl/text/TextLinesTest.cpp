// Line lists: where lines end, how a name finds its value.
#include <gtest/gtest.h>

#include <array>

#include "rtl/TextLines.h"

namespace kr {
namespace {

using TViews = std::vector<std::u16string_view>;

struct TSplitCase {
  std::u16string Text;
  TViews Lines;
};

TEST(SplitLines, BreaksAtCrLfLoneCrAndLoneLf) {
  const TSplitCase cases[] = {
      {u"", {}},
      {u"a", {u"a"}},
      {u"a\r\n", {u"a"}},              // a break at the end starts no line
      {u"a\r\nb", {u"a", u"b"}},
      {u"a\rb\nc", {u"a", u"b", u"c"}},
      {u"a\n\rb", {u"a", u"", u"b"}},  // LF CR is two breaks, not a pair
      {u"a\r\r\nb", {u"a", u"", u"b"}},
      {u"\r\n", {u""}},
      {u"\n\n", {u"", u""}},
      {u"a\r", {u"a"}},
      {u"\r\na", {u"", u"a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.Text), c.Lines) << testing::PrintToString(c.Text.size());
}

TEST(SplitLinesAt, CutsAsTheReplacedTextWould) {
  const std::u16string texts[] = {u"",       u"|",       u"||",       u"a|b",      u"a|",     u"|a",
                                  u"a\r|b",  u"a|\nb",   u"a\r\n|b",  u"a\r",      u"a\r|",   u"\r\r||\n\r",
                                  u"x=1|\ry", u"|\r\n|\r", u"a\n|\r\nb", u"\r|\r|\r|"};
  for (const auto& text : texts) {
    EXPECT_EQ(SplitLinesAt(text, u'|', TSeparatorBreak::AsCRLF), SplitLines(ReplaceAll(text, u"|", u"\r\n")))
        << testing::PrintToString(text.size());
    EXPECT_EQ(SplitLinesAt(text, u'|', TSeparatorBreak::AsLF), SplitLines(ReplaceAll(text, u"|", u"\n")))
        << testing::PrintToString(text.size());
  }
  // The two differ where a CR meets a separator.
  EXPECT_EQ(SplitLinesAt(u"a\r|b", u'|', TSeparatorBreak::AsLF), (TViews{u"a", u"b"}));
  EXPECT_EQ(SplitLinesAt(u"a\r|b", u'|', TSeparatorBreak::AsCRLF), (TViews{u"a", u"", u"b"}));
}

TEST(ReplaceAll, ScansLeftToRightWithoutOverlap) {
  EXPECT_EQ(ReplaceAll(u"a\r\r\nb\r\n", u"\r\n", u"|"), u"a\r|b|");
  EXPECT_EQ(ReplaceAll(u"aaa", u"aa", u"b"), u"ba");
  EXPECT_EQ(ReplaceAll(u"", u"x", u"yy"), u"");
  EXPECT_EQ(ReplaceAll(u"x", u"x", u""), u"");
}

TEST(SameTextAscii, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(SameTextAscii(u"GUID", u"guid"));
  EXPECT_TRUE(SameTextAscii(u"", u""));
  EXPECT_FALSE(SameTextAscii(u"GUID", u"GUI"));
  EXPECT_FALSE(SameTextAscii(u"@", u"`"));                // 0x40 / 0x60 differ by the case bit but are no letters
  EXPECT_FALSE(SameTextAscii(u"\u00C4", u"\u00E4"));      // Ä / ä
  EXPECT_FALSE(SameTextAscii(u"K", u"\u212A"));           // Kelvin sign
}

TEST(ReadNameValues, FirstLineOfANameWinsLetterCaseAside) {
  constexpr std::array<std::u16string_view, 3> names = {u"Host", u"App", u"Name"};
  std::array<std::u16string, 3> values = {u"old", u"old", u"old"};
  const TViews lines = {u"no equals sign", u"", u"HOST=a=b", u"host=second", u"App =blank before",
                        u"=nameless", u"Name= x "};
  ReadNameValues(lines, names, values);
  EXPECT_EQ(values[0], u"a=b");
  EXPECT_EQ(values[1], u"");  // missing: emptied, not kept
  EXPECT_EQ(values[2], u" x ");
}

}  // namespace
}  // namespace kr
