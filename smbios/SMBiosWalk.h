// The walk over a table's structures: where each starts, where the next begins, where it stops.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "smbios/SMBiosTypes.h"

namespace kr::smbios {

// Offset of the structure that follows the one at aOffset (whose 4 header bytes lie inside aTable), or -1
// when the walk ends with it: its string set starts at or past the end, or has no double-zero terminator
// inside the table, or the next offset would lie past the end. Never reads outside aTable.
std::int64_t NextStructureOffset(std::span<const std::uint8_t> aTable, std::size_t aOffset);

// Every structure in table order. A structure is recorded when its 4 header bytes fit; with
// aStopAtEndOfTable the walk ends after the first type 127.
std::vector<TSMBiosTableEntry> WalkStructures(std::span<const std::uint8_t> aTable, bool aStopAtEndOfTable);

}  // namespace kr::smbios
