#include "smbios/SMBiosWalk.h"

#include <cstring>

namespace kr::smbios {

namespace {

TSmBiosTableHeader HeaderAt(std::span<const std::uint8_t> aTable, std::size_t aOffset) {
  const std::uint8_t* p = aTable.data() + aOffset;
  return {p[0], p[1], static_cast<std::uint16_t>(p[2] | (p[3] << 8))};
}

}  // namespace

std::int64_t NextStructureOffset(std::span<const std::uint8_t> aTable, std::size_t aOffset) {
  const std::size_t length = aTable.size();
  std::size_t p = aOffset + aTable[aOffset + 1];  // the string set follows the formatted area
  if (p + 1 > length) return -1;
  // The set ends at the first two zero bytes in a row; both must lie inside the table.
  for (;;) {
    if (p + 1 >= length) return -1;
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(aTable.data() + p, 0, length - 1 - p));
    if (!zero) return -1;
    p = static_cast<std::size_t>(zero - aTable.data());
    if (aTable[p + 1] == 0) break;
    ++p;
  }
  const std::size_t next = p + 2;
  if (next > length) return -1;
  return static_cast<std::int64_t>(next);
}

std::vector<TSMBiosTableEntry> WalkStructures(std::span<const std::uint8_t> aTable, bool aStopAtEndOfTable) {
  std::vector<TSMBiosTableEntry> list;
  std::size_t offset = 0;
  while (aTable.size() - offset >= 4) {
    const TSmBiosTableHeader header = HeaderAt(aTable, offset);
    list.push_back({header, static_cast<std::int32_t>(offset)});
    if (aStopAtEndOfTable && header.TableType == static_cast<std::uint8_t>(TSMBiosTablesTypes::EndofTable)) break;
    const std::int64_t next = NextStructureOffset(aTable, offset);
    if (next < 0) break;
    offset = static_cast<std::size_t>(next);
  }
  return list;
}

}  // namespace kr::smbios
