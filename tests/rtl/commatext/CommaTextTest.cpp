#include <gtest/gtest.h>

#include "rtl/CommaText.h"

namespace kr {
namespace {

TEST(CommaText, ItemsByCommasBlanksAndQuotes) {
  using TItems = std::vector<std::u16string>;
  const std::pair<std::u16string, TItems> cases[] = {
      {u"", {}},
      {u"a,b", {u"a", u"b"}},
      {u"a b", {u"a", u"b"}},              // a blank ends an item outside quotes
      {u"a\tb\r\nc", {u"a", u"b", u"c"}},  // so does every character from 1 to 32
      {u"a , b", {u"a", u"b"}},            // blanks around separators are skipped
      {u"a,,b", {u"a", u"", u"b"}},
      {u"a,", {u"a", u""}},                // a comma at the very end adds an empty item
      {u"\"a b,c\",d", {u"a b,c", u"d"}},
      {u"\"a\"\"b\"", {u"a\"b"}},
      {u"\"Password=x y\",Database=db", {u"Password=x y", u"Database=db"}},
  };
  for (const auto& [text, items] : cases) EXPECT_EQ(SplitCommaText(text), items) << ::testing::PrintToString(text);
}

}  // namespace
}  // namespace kr
