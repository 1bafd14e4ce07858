#include "smbios/SMBiosUnitFunctions.h"

#include <algorithm>
#include <cstring>

namespace kr::smbios {

std::string StringFromSet(std::span<const std::uint8_t> aBase, std::int64_t aOffset, std::int64_t aNumber) {
  if (aNumber <= 0 || aOffset < 0 || static_cast<std::uint64_t>(aOffset) >= aBase.size()) return {};
  const std::uint8_t* p = aBase.data() + aOffset;
  const std::uint8_t* const end = aBase.data() + aBase.size();
  for (std::int64_t n = 1;; ++n) {
    if (*p == 0) return {};  // the empty string that ends the set: the number lies beyond it
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(p, 0, static_cast<std::size_t>(end - p)));
    if (!zero) return {};  // unterminated: the table ends inside this string
    if (n == aNumber) return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(zero - p));
    p = zero + 1;
    if (p == end) return {};
  }
}

bool BitIsSet(std::uint32_t Value, unsigned Bit) { return Bit < 32 && (Value & (std::uint32_t{1} << Bit)) != 0; }

std::uint32_t WithBit(std::uint32_t Value, unsigned Bit, bool Enable) {
  if (Bit >= 32) return Value;
  const std::uint32_t mask = std::uint32_t{1} << Bit;
  return Enable ? (Value | mask) : (Value & ~mask);
}

std::uint32_t BitField(std::uint32_t Value, std::uint8_t HighBit, std::uint8_t LowBit) {
  if (HighBit < LowBit || LowBit > 31) return 0;
  const unsigned width = std::min<unsigned>(HighBit, 31) - LowBit + 1;
  const std::uint32_t mask = width >= 32 ? ~std::uint32_t{0} : ((std::uint32_t{1} << width) - 1);
  return (Value >> LowBit) & mask;
}

std::string ByteToBits(std::uint8_t Value) {
  std::string bits(8, '0');
  for (int i = 0; i < 8; ++i)
    if (Value & (0x80 >> i)) bits[static_cast<std::size_t>(i)] = '1';
  return bits;
}

std::int64_t FindPattern(std::span<const std::uint8_t> Pattern, std::span<const std::uint8_t> Buffer,
                         std::int64_t FromIndex) {
  if (Pattern.empty() || FromIndex < 0 || Pattern.size() > Buffer.size()) return -1;
  const auto last = static_cast<std::int64_t>(Buffer.size() - Pattern.size());
  for (std::int64_t i = FromIndex; i <= last; ++i)
    if (std::memcmp(Buffer.data() + i, Pattern.data(), Pattern.size()) == 0) return i;
  return -1;
}

}  // namespace kr::smbios
