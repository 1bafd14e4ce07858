// Readers of the probe and cooling device structures. Their status-and-location byte holds the status in
// bits 7..5 and the location (or the cooling device's type) in bits 4..0.
#pragma once

#include <string>

#include "smbios/SMBiosStructure.h"

namespace kr::smbios {

// Type 26.
class TVoltageProbeInformation {
 public:
  TSMBiosStructure RAWVoltageProbeInfo;

  TVoltageProbeInformation() = default;
  explicit TVoltageProbeInformation(TSMBiosStructure aStructure) : RAWVoltageProbeInfo(aStructure) {}

  std::string GetDescriptionStr() const { return RAWVoltageProbeInfo.StringAt(0x04); }
  std::string GetLocation() const;  // byte 05h
  std::string GetStatus() const;    // byte 05h
};

// Type 27.
class TCoolingDeviceInformation {
 public:
  TSMBiosStructure RAWCoolingDeviceInfo;

  TCoolingDeviceInformation() = default;
  explicit TCoolingDeviceInformation(TSMBiosStructure aStructure) : RAWCoolingDeviceInfo(aStructure) {}

  std::string GetDescriptionStr() const { return RAWCoolingDeviceInfo.StringAt(0x0E); }
  std::string GetDeviceType() const;  // byte 06h
  std::string GetStatus() const;      // byte 06h
};

// Type 28.
class TTemperatureProbeInformation {
 public:
  TSMBiosStructure RAWTemperatureProbeInfo;

  TTemperatureProbeInformation() = default;
  explicit TTemperatureProbeInformation(TSMBiosStructure aStructure) : RAWTemperatureProbeInfo(aStructure) {}

  std::string GetDescriptionStr() const { return RAWTemperatureProbeInfo.StringAt(0x04); }
  std::string GetLocation() const;  // byte 05h
  std::string GetStatus() const;    // byte 05h
};

// Type 29.
class TElectricalCurrentProbeInformation {
 public:
  TSMBiosStructure RAWElectricalCurrentProbeInfo;

  TElectricalCurrentProbeInformation() = default;
  explicit TElectricalCurrentProbeInformation(TSMBiosStructure aStructure)
      : RAWElectricalCurrentProbeInfo(aStructure) {}

  std::string GetDescriptionStr() const { return RAWElectricalCurrentProbeInfo.StringAt(0x04); }
  std::string GetLocation() const;  // byte 05h
  std::string GetStatus() const;    // byte 05h
};

}  // namespace kr::smbios
