#include "smbios/SMBiosStructure.h"

#include <algorithm>

#include "smbios/SMBiosUnitFunctions.h"

namespace kr::smbios {

TSMBiosStructure::TSMBiosStructure(const std::uint8_t* aData, std::size_t aAvailable)
    : FData(aData), FAvailable(aData ? aAvailable : 0) {
  if (!FData) return;
  const std::size_t header = std::min<std::size_t>(4, FAvailable);
  const std::size_t formatted = FAvailable >= 2 ? std::min<std::size_t>(FData[1], FAvailable) : header;
  FReadable = std::max(header, formatted);
}

std::uint16_t TSMBiosStructure::Word(std::size_t aOffset) const noexcept {
  return static_cast<std::uint16_t>(Byte(aOffset) | (Byte(aOffset + 1) << 8));
}

std::uint32_t TSMBiosStructure::DWord(std::size_t aOffset) const noexcept {
  return std::uint32_t{Word(aOffset)} | (std::uint32_t{Word(aOffset + 2)} << 16);
}

std::uint64_t TSMBiosStructure::QWord(std::size_t aOffset) const noexcept {
  return std::uint64_t{DWord(aOffset)} | (std::uint64_t{DWord(aOffset + 4)} << 32);
}

std::string TSMBiosStructure::String(std::int64_t aNumber) const {
  if (!FData) return {};
  return StringFromSet(std::span<const std::uint8_t>(FData, FAvailable), Length(), aNumber);
}

}  // namespace kr::smbios
