#include "smbios/SMBiosDecoders.h"

namespace kr::smbios {

namespace {

// Status, bits 7..5 of the probes' byte 05h and the cooling device's byte 06h.
constexpr TDecoderEntry kProbeStatus[] = {
    {0b001, "Other"}, {0b010, "Unknown"}, {0b011, "OK"}, {0b100, "Non-critical"}, {0b101, "Critical"},
    {0b110, "Non-recoverable"},
};
static_assert(IsSortedTable(kProbeStatus));

// Location, bits 4..0 of the voltage and electrical current probes' byte 05h.
constexpr TDecoderEntry kProbeLocation[] = {
    {0b00001, "Other"},          {0b00010, "Unknown"},
    {0b00011, "Processor"},      {0b00100, "Disk"},
    {0b00101, "Peripheral Bay"}, {0b00110, "System Management Module"},
    {0b00111, "Motherboard"},    {0b01000, "Memory Module"},
    {0b01001, "Processor Module"}, {0b01010, "Power Unit"},
    {0b01011, "Add-in Card"},
};
static_assert(IsSortedTable(kProbeLocation));

// Location, bits 4..0 of the temperature probe's byte 05h: the list above and three more.
constexpr TDecoderEntry kTemperatureProbeLocation[] = {
    {0b00001, "Other"},          {0b00010, "Unknown"},
    {0b00011, "Processor"},      {0b00100, "Disk"},
    {0b00101, "Peripheral Bay"}, {0b00110, "System Management Module"},
    {0b00111, "Motherboard"},    {0b01000, "Memory Module"},
    {0b01001, "Processor Module"}, {0b01010, "Power Unit"},
    {0b01011, "Add-in Card"},    {0b01100, "Front Panel Board"},
    {0b01101, "Back Panel Board"}, {0b01111, "Drive Back Plane"},
};
static_assert(IsSortedTable(kTemperatureProbeLocation));

// Device type, bits 4..0 of the cooling device's byte 06h.
constexpr TDecoderEntry kCoolingDeviceType[] = {
    {0b00001, "Other"},           {0b00010, "Unknown"},
    {0b00011, "Fan"},             {0b00100, "Centrifugal Blower"},
    {0b00101, "Chip Fan"},        {0b00110, "Cabinet Fan"},
    {0b00111, "Power Supply Fan"}, {0b01000, "Heat Pipe"},
    {0b01001, "Integrated Refrigeration"}, {0b10000, "Active Cooling"},
    {0b10001, "Passive Cooling"},
};
static_assert(IsSortedTable(kCoolingDeviceType));

}  // namespace

std::string_view DecodeProbeStatus(std::uint32_t aCode) { return Decode(kProbeStatus, aCode, "Unknown"); }
std::string_view DecodeProbeLocation(std::uint32_t aCode) { return Decode(kProbeLocation, aCode, "Unknown"); }
std::string_view DecodeTemperatureProbeLocation(std::uint32_t aCode) {
  return Decode(kTemperatureProbeLocation, aCode, "Unknown");
}
std::string_view DecodeCoolingDeviceType(std::uint32_t aCode) { return Decode(kCoolingDeviceType, aCode, "Unknown"); }

}  // namespace kr::smbios
