// Readers of the port connector, system slot, on-board device, pointing device and battery structures.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "smbios/SMBiosStructure.h"

namespace kr::smbios {

// Type 8.
class TPortConnectorInformation {
 public:
  TSMBiosStructure RAWPortConnectorInformation;

  TPortConnectorInformation() = default;
  explicit TPortConnectorInformation(TSMBiosStructure aStructure) : RAWPortConnectorInformation(aStructure) {}

  std::string InternalReferenceDesignatorStr() const { return RAWPortConnectorInformation.StringAt(0x04); }
  // Decodes the connector type byte the caller passes: internal (05h) or external (07h).
  std::string GetConnectorType(std::uint8_t Connector) const;
  std::string ExternalReferenceDesignatorStr() const { return RAWPortConnectorInformation.StringAt(0x06); }
  std::string PortTypeStr() const;  // byte 08h
};

// Type 9.
class TSystemSlotInformation {
 public:
  TSMBiosStructure RAWSystemSlotInformation;

  TSystemSlotInformation() = default;
  explicit TSystemSlotInformation(TSMBiosStructure aStructure) : RAWSystemSlotInformation(aStructure) {}

  std::string SlotDesignationStr() const { return RAWSystemSlotInformation.StringAt(0x04); }
  std::string GetSlotType() const;          // byte 05h
  std::string GetSlotDataBusWidth() const;  // byte 06h
  std::string GetCurrentUsage() const;      // byte 07h
  std::string GetSlotLength() const;        // byte 08h
};

// Type 10: the first device the structure describes.
class TOnBoardSystemInformation {
 public:
  TSMBiosStructure RAWOnBoardSystemInfo;

  TOnBoardSystemInformation() = default;
  explicit TOnBoardSystemInformation(TSMBiosStructure aStructure) : RAWOnBoardSystemInfo(aStructure) {}

  std::string GetDescription() const { return RAWOnBoardSystemInfo.StringAt(0x05); }
  bool Enabled() const;                    // bit 7 of byte 04h
  std::string GetTypeDescription() const;  // bits 6..0 of byte 04h
};

// Type 21. Its decoders give UTF-16 text.
class TBuiltInPointingDeviceInformation {
 public:
  TSMBiosStructure RAWBuiltInPointingDeviceInfo;

  TBuiltInPointingDeviceInformation() = default;
  explicit TBuiltInPointingDeviceInformation(TSMBiosStructure aStructure)
      : RAWBuiltInPointingDeviceInfo(aStructure) {}

  std::u16string GetType() const;       // byte 04h
  std::u16string GetInterface() const;  // byte 05h
};

// Type 22.
class TBatteryInformation {
 public:
  TSMBiosStructure RAWBatteryInfo;

  TBatteryInformation() = default;
  explicit TBatteryInformation(TSMBiosStructure aStructure) : RAWBatteryInfo(aStructure) {}

  std::string GetLocationStr() const { return RAWBatteryInfo.StringAt(0x04); }
  std::string GetManufacturerStr() const { return RAWBatteryInfo.StringAt(0x05); }
  std::string GetManufacturerDateStr() const { return RAWBatteryInfo.StringAt(0x06); }
  std::string GetSerialNumberStr() const { return RAWBatteryInfo.StringAt(0x07); }
  std::string GetDeviceNameStr() const { return RAWBatteryInfo.StringAt(0x08); }
  std::string GetDeviceChemistry() const;  // byte 09h
  std::string GetSBDSVersionNumberStr() const { return RAWBatteryInfo.StringAt(0x0E); }
  // The packed date of word 12h (year - 1980, month, day). Throws EConvertError when it is no valid date.
  std::chrono::year_month_day GetSBDSManufacturerDate() const;
  std::string GetSBDSDeviceChemistryStr() const { return RAWBatteryInfo.StringAt(0x14); }
};

}  // namespace kr::smbios
