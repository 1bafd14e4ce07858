// Decoders as data: each coded field of a structure maps through one sorted table of {code, text}.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kr::smbios {

struct TDecoderEntry {
  std::uint32_t Code;
  std::string_view Text;
};

// A run of codes that share one text (the processor family 2 ranges).
struct TDecoderRange {
  std::uint32_t First;
  std::uint32_t Last;
  std::string_view Text;
};

// Every table is checked at compile time: codes strictly ascending, so lookup can bisect.
template <std::size_t N>
consteval bool IsSortedTable(const TDecoderEntry (&aTable)[N]) {
  for (std::size_t i = 1; i < N; ++i)
    if (aTable[i - 1].Code >= aTable[i].Code) return false;
  return true;
}

template <std::size_t N>
consteval bool IsSortedTable(const TDecoderRange (&aTable)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (aTable[i].First > aTable[i].Last) return false;
    if (i > 0 && aTable[i - 1].Last >= aTable[i].First) return false;
  }
  return true;
}

// The text of aCode, or aFallback when the table does not list it.
constexpr std::string_view Decode(std::span<const TDecoderEntry> aTable, std::uint32_t aCode,
                                  std::string_view aFallback) {
  const auto it = std::lower_bound(aTable.begin(), aTable.end(), aCode,
                                   [](const TDecoderEntry& e, std::uint32_t c) { return e.Code < c; });
  return (it != aTable.end() && it->Code == aCode) ? it->Text : aFallback;
}

constexpr std::string_view Decode(std::span<const TDecoderRange> aTable, std::uint32_t aCode,
                                  std::string_view aFallback) {
  const auto it = std::lower_bound(aTable.begin(), aTable.end(), aCode,
                                   [](const TDecoderRange& r, std::uint32_t c) { return r.Last < c; });
  return (it != aTable.end() && it->First <= aCode) ? it->Text : aFallback;
}

// The decoder texts are plain ASCII, so widening is exact.
inline std::u16string WidenAscii(std::string_view aText) { return std::u16string(aText.begin(), aText.end()); }

}  // namespace kr::smbios
