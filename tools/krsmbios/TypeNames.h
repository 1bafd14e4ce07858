// Names of the structure types, as people know them from the standard.
#pragma once

#include <cstdint>
#include <string>

namespace kr::krsmbios {

// "BIOS Information" for 0 ...; "OEM-specific Type" for 128..255, "Unknown Type" for the unassigned rest.
std::string StructureTypeName(std::uint8_t aType);

}  // namespace kr::krsmbios
