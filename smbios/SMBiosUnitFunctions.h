// The unit's small helpers, shared by the table walk and the structure readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kr::smbios {

// The Number-th string (1-based) of the string set that starts aOffset bytes into aBase. Each string ends
// with a zero byte and the set ends with an empty string. Gives empty text for Number 0 or below, a negative
// or too large offset, a number beyond the set's strings, and a string that runs to the end of aBase without
// its zero byte. Never reads outside aBase. The bytes are returned exactly as stored.
std::string StringFromSet(std::span<const std::uint8_t> aBase, std::int64_t aOffset, std::int64_t aNumber);

// Value and (1 shl Bit) <> 0. Bit is 0..31; other bits give false.
bool BitIsSet(std::uint32_t Value, unsigned Bit);
// Value with bit Bit set (Enable) or cleared. Bit outside 0..31 leaves Value as it is.
std::uint32_t WithBit(std::uint32_t Value, unsigned Bit, bool Enable);
// Bits LowBit..HighBit of Value shifted down to bit 0; 0 when HighBit < LowBit.
std::uint32_t BitField(std::uint32_t Value, std::uint8_t HighBit, std::uint8_t LowBit);
// Eight characters "0" / "1", most significant bit first.
std::string ByteToBits(std::uint8_t Value);
// Index in Buffer of the first occurrence of Pattern at or after FromIndex; -1 when there is none, when
// Pattern is empty, or when FromIndex is negative or beyond the last index at which Pattern still fits.
std::int64_t FindPattern(std::span<const std::uint8_t> Pattern, std::span<const std::uint8_t> Buffer,
                         std::int64_t FromIndex);

}  // namespace kr::smbios
