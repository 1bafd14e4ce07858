#include "SystemUuid.h"

#include <array>
#include <cstdint>

namespace kr::krsmbios {

std::optional<std::string> SystemUuidText(const smbios::TSMBiosStructure& aSystem, unsigned aMajor,
                                          unsigned aMinor) {
  constexpr std::size_t kOffset = 0x08;
  if (!aSystem.Assigned() || aSystem.Length() < kOffset + 16) return std::nullopt;
  std::array<std::uint8_t, 16> b{};
  bool allFF = true;
  bool allZero = true;
  for (std::size_t i = 0; i < b.size(); ++i) {
    b[i] = aSystem.Byte(kOffset + i);
    allFF = allFF && b[i] == 0xFF;
    allZero = allZero && b[i] == 0;
  }
  if (allFF) return "Not Present";
  if (allZero) return "Not Settable";

  const bool littleEndian = aMajor > 2 || (aMajor == 2 && aMinor >= 6);
  static constexpr std::array<int, 16> kLittle = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    const std::uint8_t v = b[littleEndian ? static_cast<std::size_t>(kLittle[i]) : i];
    out += kHex[v >> 4];
    out += kHex[v & 0x0F];
  }
  return out;
}

}  // namespace kr::krsmbios
