// One structure inside a table buffer, read field by field with bounds checks: the only way the readers
// touch table bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "smbios/SMBiosTypes.h"

namespace kr::smbios {

// A view of the structure that starts at Data, with Available bytes from there to the end of the table.
// It does not own the bytes; it is valid while the table buffer lives. A default view has no structure:
// every field reads 0 and every string is empty.
//
// The formatted area is the structure's Length byte long, but never longer than the table. A field read at
// or beyond it (a structure of an older version of the standard, or one cut off by the table's end) reads
// as zero bytes, never the bytes of whatever follows. The 4 header bytes are readable whenever the table
// holds them, so that type, length and handle survive a Length byte below 4.
class TSMBiosStructure {
 public:
  TSMBiosStructure() = default;
  TSMBiosStructure(const std::uint8_t* aData, std::size_t aAvailable);

  bool Assigned() const noexcept { return FData != nullptr; }
  const std::uint8_t* Data() const noexcept { return FData; }
  std::size_t Available() const noexcept { return FAvailable; }

  std::uint8_t Type() const noexcept { return Byte(0); }
  std::uint8_t Length() const noexcept { return Byte(1); }
  std::uint16_t Handle() const noexcept { return Word(2); }
  TSmBiosTableHeader Header() const noexcept { return {Type(), Length(), Handle()}; }

  // Little-endian fields at aOffset from the structure's first byte; 0 for bytes outside the formatted area.
  std::uint8_t Byte(std::size_t aOffset) const noexcept {
    return aOffset < FReadable ? FData[aOffset] : std::uint8_t{0};
  }
  std::uint16_t Word(std::size_t aOffset) const noexcept;
  std::uint32_t DWord(std::size_t aOffset) const noexcept;
  std::uint64_t QWord(std::size_t aOffset) const noexcept;

  // The aNumber-th string of the structure's string set (StringFromSet from the Length byte).
  std::string String(std::int64_t aNumber) const;
  // The string whose number is the byte at aOffset: empty when that byte is 0.
  std::string StringAt(std::size_t aOffset) const { return String(Byte(aOffset)); }

 private:
  const std::uint8_t* FData = nullptr;
  std::size_t FAvailable = 0;
  std::size_t FReadable = 0;  // bytes of the formatted area that lie inside the table
};

}  // namespace kr::smbios
