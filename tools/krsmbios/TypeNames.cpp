#include "TypeNames.h"

#include <array>
#include <string_view>

namespace kr::krsmbios {
namespace {

constexpr std::array<std::string_view, 43> kNames = {
    "BIOS Information",
    "System Information",
    "Base Board Information",
    "Chassis Information",
    "Processor Information",
    "Memory Controller Information",
    "Memory Module Information",
    "Cache Information",
    "Port Connector Information",
    "System Slot Information",
    "On Board Device Information",
    "OEM Strings",
    "System Configuration Options",
    "BIOS Language Information",
    "Group Associations",
    "System Event Log",
    "Physical Memory Array",
    "Memory Device",
    "32-bit Memory Error Information",
    "Memory Array Mapped Address",
    "Memory Device Mapped Address",
    "Built-in Pointing Device",
    "Portable Battery",
    "System Reset",
    "Hardware Security",
    "System Power Controls",
    "Voltage Probe",
    "Cooling Device",
    "Temperature Probe",
    "Electrical Current Probe",
    "Out-of-band Remote Access",
    "Boot Integrity Services Entry Point",
    "System Boot Information",
    "64-bit Memory Error Information",
    "Management Device",
    "Management Device Component",
    "Management Device Threshold Data",
    "Memory Channel",
    "IPMI Device Information",
    "System Power Supply",
    "Additional Information",
    "Onboard Device Extended Information",
    "Management Controller Host Interface",
};

}  // namespace

std::string StructureTypeName(std::uint8_t aType) {
  if (aType < kNames.size()) return std::string(kNames[aType]);
  if (aType == 126) return "Inactive";
  if (aType == 127) return "End Of Table";
  if (aType >= 128) return "OEM-specific Type";
  return "Unknown Type";
}

}  // namespace kr::krsmbios
