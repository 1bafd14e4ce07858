#include "platform/CodePage.h"

#include <cstdint>

#include "rtl/Utf.h"

namespace kr::platform {

namespace {

// Windows-1252 for 80h..9Fh; the five codes 1252 leaves undefined map to the C1 control of the same value,
// as the Windows conversion does. Every other byte is its own Latin-1 code point.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Cp1252(std::uint8_t b) { return (b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : char16_t{b}; }

// Length of the valid UTF-8 sequence at aData[i], or 0 when there is none; aCp receives its code point.
std::size_t Utf8Sequence(const std::uint8_t* aData, std::size_t aSize, std::size_t i, char32_t& aCp) {
  const std::uint8_t b0 = aData[i];
  std::size_t extra;
  char32_t min;
  if (b0 < 0x80) {
    aCp = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1, aCp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2, aCp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3, aCp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (aSize - i <= extra) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    const std::uint8_t b = aData[i + k];
    if ((b & 0xC0) != 0x80) return 0;
    aCp = (aCp << 6) | (b & 0x3F);
  }
  if (aCp < min || aCp > 0x10FFFF || (aCp >= 0xD800 && aCp <= 0xDFFF)) return 0;
  return extra + 1;
}

}  // namespace

std::u16string AnsiToUtf16(std::string_view aText) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(aText.data());
  const std::size_t size = aText.size();
  std::u16string out;
  out.reserve(size);
  for (std::size_t i = 0; i < size;) {
    char32_t cp = 0;
    const std::size_t n = Utf8Sequence(data, size, i, cp);
    if (n == 0) {
      out.push_back(Cp1252(data[i]));
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return out;
}

std::string Utf16ToAnsi(std::u16string_view aText) { return Utf16ToUtf8(aText); }

}  // namespace kr::platform
