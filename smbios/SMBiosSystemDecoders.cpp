#include "smbios/SMBiosDecoders.h"

namespace kr::smbios {

namespace {

// Chassis type, type 3 offset 05h (bit 7, the lock flag, cleared).
constexpr TDecoderEntry kEnclosureType[] = {
    {0x01, "Other"},
    {0x03, "Desktop"},
    {0x04, "Low Profile Desktop"},
    {0x05, "Pizza Box"},
    {0x06, "Mini Tower"},
    {0x07, "Tower"},
    {0x08, "Portable"},
    {0x09, "LapTop"},
    {0x0A, "Notebook"},
    {0x0B, "Hand Held"},
    {0x0C, "Docking Station"},
    {0x0D, "All in One"},
    {0x0E, "Sub Notebook"},
    {0x0F, "Space-saving"},
    {0x10, "Lunc Box"},
    {0x11, "Main Server Chassis"},
    {0x12, "Expansion Chassis"},
    {0x13, "SubChassis"},
    {0x14, "Bus Expansion Chassis"},
    {0x15, "Peripheral Chassis"},
    {0x16, "RAID Chassis"},
    {0x17, "Rack Mount Chassis"},
    {0x18, "Sealed-case PC"},
    {0x19, "Multi-system chassis"},
    {0x1A, "Compact PCI"},
    {0x1B, "Advanced TCA"},
    {0x1C, "Blade"},
    {0x1D, "Blade Enclosure"},
};
static_assert(IsSortedTable(kEnclosureType));

// Chassis boot-up and power supply state, type 3 offsets 09h and 0Ah.
constexpr TDecoderEntry kEnclosureState[] = {
    {0x01, "Other"},
    {0x03, "Safe"},
    {0x04, "Warning"},
    {0x05, "Critical"},
    {0x06, "Non-recoverable"},
};
static_assert(IsSortedTable(kEnclosureState));

// Board type, type 2 offset 0Dh.
constexpr TDecoderEntry kBoardType[] = {
    {0x02, "Other"},
    {0x03, "Server Blade"},
    {0x04, "Connectivity Switch"},
    {0x05, "System Management Module"},
    {0x06, "Processor Module"},
    {0x07, "I/O Module"},
    {0x08, "Memory Module"},
    {0x09, "Daughter board"},
    {0x0A, "Motherboard (includes processor, memory, and I/O)"},
    {0x0B, "Processor/Memory Module"},
    {0x0C, "Processor/IO Module"},
    {0x0D, "Interconnect Board"},
};
static_assert(IsSortedTable(kBoardType));

}  // namespace

std::string_view DecodeEnclosureType(std::uint32_t aCode) { return Decode(kEnclosureType, aCode, "Unknown"); }

std::string_view DecodeEnclosureState(std::uint32_t aCode) { return Decode(kEnclosureState, aCode, "Unknown"); }

std::string_view DecodeBoardType(std::uint32_t aCode) { return Decode(kBoardType, aCode, "Unknown"); }

}  // namespace kr::smbios
