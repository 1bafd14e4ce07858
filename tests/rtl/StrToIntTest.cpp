#include "rtl/StrToInt.h"

#include <gtest/gtest.h>

#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr {
namespace {

TEST(StrToInt, AcceptsTheRuntimeForms) {
  const std::pair<std::u16string, std::int32_t> cases[] = {
      {u"0", 0},           {u"777", 777},        {u"  9000", 9000},      {u"+5", 5},
      {u"-1", -1},         {u"$1F", 31},         {u"0x1f", 31},          {u"X10", 16},
      {u"-$10", -16},      {u"$FFFFFFFF", -1},   {u"2147483647", 2147483647},
      {u"-2147483648", -2147483647 - 1},         {u"007", 7}};
  for (const auto& [text, value] : cases) EXPECT_EQ(StrToInt(text), value) << Utf16ToUtf8(text);
}

TEST(StrToInt, RefusesEverythingElse) {
  for (const std::u16string text : {u"", u" ", u"abc", u"12 ", u"1 2", u"\t1", u"$", u"0x", u"--1", u"1.0",
                                    u"2147483648", u"$100000000", u"0x-1"}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << Utf16ToUtf8(text);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + Utf16ToUtf8(text) + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace kr
