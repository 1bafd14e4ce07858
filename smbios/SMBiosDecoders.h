// The code-to-text decoders of the readers: one sorted table each, with its fallback text for every code it
// does not list. Internal to the readers; the texts are visible output and are kept exactly.
#pragma once

#include <cstdint>
#include <string_view>

#include "smbios/SMBiosDecoder.h"

namespace kr::smbios {

// System structures
std::string_view DecodeEnclosureType(std::uint32_t aCode);
std::string_view DecodeEnclosureState(std::uint32_t aCode);
std::string_view DecodeBoardType(std::uint32_t aCode);

// Processor structures
std::string_view DecodeProcessorType(std::uint32_t aCode);
std::string_view DecodeProcessorFamily(std::uint32_t aCode);
std::string_view DecodeProcessorUpgrade(std::uint32_t aCode);
std::string_view DecodeAssociativity(std::uint32_t aCode);
std::string_view DecodeProcessorFamily2(std::uint32_t aCode);

// Memory structures
std::string_view DecodeArrayLocation(std::uint32_t aCode);
std::string_view DecodeArrayUse(std::uint32_t aCode);
std::string_view DecodeArrayErrorCorrection(std::uint32_t aCode);
std::string_view DecodeFormFactor(std::uint32_t aCode);
std::string_view DecodeMemoryType(std::uint32_t aCode);
std::string_view DecodeErrorDetecting(std::uint32_t aCode);
std::string_view DecodeInterleave(std::uint32_t aCode);

// Device structures
std::string_view DecodeConnectorType(std::uint32_t aCode);
std::string_view DecodePortType(std::uint32_t aCode);
std::string_view DecodeSlotType(std::uint32_t aCode);
std::string_view DecodeSlotDataBusWidth(std::uint32_t aCode);
std::string_view DecodeSlotUsage(std::uint32_t aCode);
std::string_view DecodeSlotLength(std::uint32_t aCode);
std::string_view DecodeOnBoardDeviceType(std::uint32_t aCode);
std::string_view DecodePointingType(std::uint32_t aCode);
std::string_view DecodePointingInterface(std::uint32_t aCode);
std::string_view DecodeBatteryChemistry(std::uint32_t aCode);

// Probe and cooling device status (bits 7..5) and location or device type (bits 4..0)
std::string_view DecodeProbeStatus(std::uint32_t aCode);
std::string_view DecodeProbeLocation(std::uint32_t aCode);
std::string_view DecodeTemperatureProbeLocation(std::uint32_t aCode);
std::string_view DecodeCoolingDeviceType(std::uint32_t aCode);
}  // namespace kr::smbios
