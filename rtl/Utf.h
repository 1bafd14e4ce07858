// Strict conversions between UTF-8 (the wire) and UTF-16 (text in memory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kr {

// Decodes strict UTF-8: overlong forms, surrogate code points, values above U+10FFFF, stray continuation
// bytes and truncated sequences raise EEncodingError. A leading byte-order mark is kept as U+FEFF; callers
// that skip it do so themselves. Appends to aOut, so a caller can decode into a reused buffer.
void Utf8ToUtf16(const std::uint8_t* aData, std::size_t aSize, std::u16string& aOut);
std::u16string Utf8ToUtf16(std::string_view aText);

// The length of the strict UTF-8 sequence at aData[aIndex] (aIndex < aSize), or 0 when none starts there;
// aCodePoint receives its code point. The one rule both the strict decoder and lenient readers follow.
std::size_t Utf8SequenceAt(const std::uint8_t* aData, std::size_t aSize, std::size_t aIndex, char32_t& aCodePoint) noexcept;

// Appends aCodePoint (at most U+10FFFF, no surrogate) to aOut as one or two UTF-16 units.
void AppendUtf16(char32_t aCodePoint, std::u16string& aOut);

// Encodes UTF-16 as UTF-8 without a byte-order mark. An unpaired surrogate cannot be encoded and becomes
// U+FFFD, so that what goes out is always valid UTF-8.
std::string Utf16ToUtf8(std::u16string_view aText);

// The number of bytes Utf16ToUtf8 produces for aText, computed without encoding.
std::size_t Utf8Length(std::u16string_view aText) noexcept;

// Writes the UTF-8 of aText to aOut, which must have room for Utf8Length(aText) bytes; returns the end.
std::uint8_t* EncodeUtf8(std::u16string_view aText, std::uint8_t* aOut) noexcept;

}  // namespace kr
