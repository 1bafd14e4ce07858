#include "rtl/StrToInt.h"

#include <string>

#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr {

namespace {

[[noreturn]] void NotAnInteger(std::u16string_view aText) {
  throw EConvertError("'" + Utf16ToUtf8(aText) + "' is not a valid integer value");
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::int32_t StrToInt(std::u16string_view aText) {
  std::size_t i = 0;
  while (i < aText.size() && aText[i] == u' ') ++i;
  bool negative = false;
  if (i < aText.size() && (aText[i] == u'+' || aText[i] == u'-')) negative = aText[i++] == u'-';

  bool hex = false;
  if (i < aText.size() && (aText[i] == u'$' || aText[i] == u'x' || aText[i] == u'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < aText.size() && aText[i] == u'0' && (aText[i + 1] == u'x' || aText[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i == aText.size()) NotAnInteger(aText);

  std::uint64_t value = 0;
  const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  for (; i < aText.size(); ++i) {
    const int digit = hex ? HexDigit(aText[i]) : (aText[i] >= u'0' && aText[i] <= u'9' ? aText[i] - u'0' : -1);
    if (digit < 0) NotAnInteger(aText);
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    if (value > limit) NotAnInteger(aText);
  }
  const auto bits = static_cast<std::uint32_t>(negative ? (~value + 1) : value);
  return static_cast<std::int32_t>(bits);
}

}  // namespace kr
