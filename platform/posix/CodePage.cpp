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

}  // namespace

std::u16string AnsiToUtf16(std::string_view aText) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(aText.data());
  const std::size_t size = aText.size();
  std::u16string out;
  out.reserve(size);
  for (std::size_t i = 0; i < size;) {
    char32_t cp = 0;
    const std::size_t n = Utf8SequenceAt(data, size, i, cp);
    if (n == 0) {
      out.push_back(Cp1252(data[i]));
      ++i;
      continue;
    }
    AppendUtf16(cp, out);
    i += n;
  }
  return out;
}

std::string Utf16ToAnsi(std::u16string_view aText) { return Utf16ToUtf8(aText); }

}  // namespace kr::platform
