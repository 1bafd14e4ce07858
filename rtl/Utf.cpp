#include "rtl/Utf.h"

#include "rtl/Exceptions.h"

namespace kr {

namespace {

[[noreturn]] void Malformed(std::size_t aOffset) {
  throw EEncodingError("Invalid UTF-8 byte sequence at offset " + std::to_string(aOffset));
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::size_t Utf8SequenceAt(const std::uint8_t* aData, std::size_t aSize, std::size_t aIndex,
                           char32_t& aCodePoint) noexcept {
  const std::uint8_t b0 = aData[aIndex];
  std::size_t extra;
  char32_t cp;
  char32_t min;
  if (b0 < 0x80) {
    aCodePoint = b0;
    return 1;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;  // continuation byte, C0/C1 overlong lead, or F5..FF
  }
  if (aSize - aIndex <= extra) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    const std::uint8_t b = aData[aIndex + k];
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  aCodePoint = cp;
  return extra + 1;
}

void AppendUtf16(char32_t aCodePoint, std::u16string& aOut) {
  if (aCodePoint >= 0x10000) {
    aCodePoint -= 0x10000;
    aOut.push_back(static_cast<char16_t>(0xD800 + (aCodePoint >> 10)));
    aOut.push_back(static_cast<char16_t>(0xDC00 + (aCodePoint & 0x3FF)));
  } else {
    aOut.push_back(static_cast<char16_t>(aCodePoint));
  }
}

void Utf8ToUtf16(const std::uint8_t* aData, std::size_t aSize, std::u16string& aOut) {
  // At most one UTF-16 unit per byte: size once, then fill.
  const std::size_t base = aOut.size();
  aOut.resize(base + aSize);
  char16_t* out = aOut.data() + base;
  std::size_t i = 0;
  while (i < aSize) {
    const std::uint8_t b0 = aData[i];
    if (b0 < 0x80) {  // the common case, without the call
      *out++ = b0;
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t length = Utf8SequenceAt(aData, aSize, i, cp);
    if (length == 0) Malformed(i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *out++ = static_cast<char16_t>(cp);
    }
    i += length;
  }
  aOut.resize(static_cast<std::size_t>(out - aOut.data()));
}

std::u16string Utf8ToUtf16(std::string_view aText) {
  std::u16string out;
  Utf8ToUtf16(reinterpret_cast<const std::uint8_t*>(aText.data()), aText.size(), out);
  return out;
}

std::size_t Utf8Length(std::u16string_view aText) noexcept {
  std::size_t n = 0;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const char16_t c = aText[i];
    if (c < 0x80) {
      n += 1;
    } else if (c < 0x800) {
      n += 2;
    } else if (IsHighSurrogate(c) && i + 1 < aText.size() && IsLowSurrogate(aText[i + 1])) {
      n += 4;
      ++i;
    } else {
      n += 3;  // BMP character, or an unpaired surrogate written as U+FFFD
    }
  }
  return n;
}

std::uint8_t* EncodeUtf8(std::u16string_view aText, std::uint8_t* aOut) noexcept {
  for (std::size_t i = 0; i < aText.size(); ++i) {
    char32_t c = aText[i];
    if (c < 0x80) {
      *aOut++ = static_cast<std::uint8_t>(c);
      continue;
    }
    if (c < 0x800) {
      *aOut++ = static_cast<std::uint8_t>(0xC0 | (c >> 6));
      *aOut++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
      continue;
    }
    if (IsHighSurrogate(static_cast<char16_t>(c)) && i + 1 < aText.size() && IsLowSurrogate(aText[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (aText[++i] - 0xDC00);
      *aOut++ = static_cast<std::uint8_t>(0xF0 | (c >> 18));
      *aOut++ = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
      *aOut++ = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
      *aOut++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    *aOut++ = static_cast<std::uint8_t>(0xE0 | (c >> 12));
    *aOut++ = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    *aOut++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
  }
  return aOut;
}

std::string Utf16ToUtf8(std::u16string_view aText) {
  std::string out(Utf8Length(aText), '\0');
  EncodeUtf8(aText, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}

}  // namespace kr
