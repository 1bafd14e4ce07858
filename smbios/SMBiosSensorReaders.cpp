#include "smbios/SMBiosSensorReaders.h"

#include "smbios/SMBiosDecoders.h"
#include "smbios/SMBiosUnitFunctions.h"

namespace kr::smbios {

namespace {
std::string Status(std::uint8_t aByte) { return std::string(DecodeProbeStatus(BitField(aByte, 7, 5))); }
std::uint32_t Location(std::uint8_t aByte) { return BitField(aByte, 4, 0); }
}  // namespace

std::string TVoltageProbeInformation::GetLocation() const {
  return std::string(DecodeProbeLocation(Location(RAWVoltageProbeInfo.Byte(0x05))));
}
std::string TVoltageProbeInformation::GetStatus() const { return Status(RAWVoltageProbeInfo.Byte(0x05)); }

std::string TCoolingDeviceInformation::GetDeviceType() const {
  return std::string(DecodeCoolingDeviceType(Location(RAWCoolingDeviceInfo.Byte(0x06))));
}
std::string TCoolingDeviceInformation::GetStatus() const { return Status(RAWCoolingDeviceInfo.Byte(0x06)); }

std::string TTemperatureProbeInformation::GetLocation() const {
  return std::string(DecodeTemperatureProbeLocation(Location(RAWTemperatureProbeInfo.Byte(0x05))));
}
std::string TTemperatureProbeInformation::GetStatus() const { return Status(RAWTemperatureProbeInfo.Byte(0x05)); }

std::string TElectricalCurrentProbeInformation::GetLocation() const {
  return std::string(DecodeProbeLocation(Location(RAWElectricalCurrentProbeInfo.Byte(0x05))));
}
std::string TElectricalCurrentProbeInformation::GetStatus() const {
  return Status(RAWElectricalCurrentProbeInfo.Byte(0x05));
}

}  // namespace kr::smbios
