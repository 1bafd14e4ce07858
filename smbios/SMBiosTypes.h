// The raw table record, the structure header and list entry, and the structure types of the SMBIOS standard.
#pragma once

#include <cstdint>

namespace kr::smbios {

// The raw table and its version. SMBIOSTableData points into the table buffer of the TSMBios that handed
// out this record and is valid as long as that buffer lives; it is null when there is no table.
struct TRawSMBIOSData {
  std::uint8_t Used20CallingMethod = 0;
  std::uint8_t SMBIOSMajorVersion = 0;
  std::uint8_t SMBIOSMinorVersion = 0;
  std::uint8_t DmiRevision = 0;
  std::uint32_t Length = 0;
  const std::uint8_t* SMBIOSTableData = nullptr;
};

// The 4-byte header every structure starts with (little-endian in the table).
struct TSmBiosTableHeader {
  std::uint8_t TableType = 0;
  std::uint8_t Length = 0;
  std::uint16_t Handle = 0;
};

// One structure of the walk: a copy of its header and the offset of its first byte in the table.
struct TSMBiosTableEntry {
  TSmBiosTableHeader Header;
  std::int32_t index = 0;
};

// The ordinal is the standard's type number. Vendor types 128..255 have no name but fit the underlying type.
enum class TSMBiosTablesTypes : std::uint8_t {
  BIOSInformation = 0,
  SystemInformation = 1,
  BaseBoardInformation = 2,
  EnclosureInformation = 3,
  ProcessorInformation = 4,
  MemoryControllerInformation = 5,
  MemoryModuleInformation = 6,
  CacheInformation = 7,
  PortConnectorInformation = 8,
  SystemSlotsInformation = 9,
  OnBoardDevicesInformation = 10,
  OEMStrings = 11,
  SystemConfigurationOptions = 12,
  BIOSLanguageInformation = 13,
  GroupAssociations = 14,
  SystemEventLog = 15,
  PhysicalMemoryArray = 16,
  MemoryDevice = 17,
  MemoryErrorInformation = 18,
  MemoryArrayMappedAddress = 19,
  MemoryDeviceMappedAddress = 20,
  BuiltinPointingDevice = 21,
  PortableBattery = 22,
  SystemReset = 23,
  HardwareSecurity = 24,
  SystemPowerControls = 25,
  VoltageProbe = 26,
  CoolingDevice = 27,
  TemperatureProbe = 28,
  ElectricalCurrentProbe = 29,
  OutofBandRemoteAccess = 30,
  BootIntegrityServicesEntryPoint = 31,
  SystemBootInformation = 32,
  x64BitMemoryErrorInformation = 33,
  ManagementDevice = 34,
  ManagementDeviceComponent = 35,
  ManagementDeviceThresholdData = 36,
  MemoryChannel = 37,
  IPMIDeviceInformation = 38,
  SystemPowerSupply = 39,
  AdditionalInformation = 40,
  OnboardDevicesExtendedInformation = 41,
  ManagementControllerHostInterface = 42,
  SMBIOSTable43 = 43,
  SMBIOSTable44 = 44,
  SMBIOSTable45 = 45,
  SMBIOSTable46 = 46,
  SMBIOSTable47 = 47,
  SMBIOSTable48 = 48,
  SMBIOSTable49 = 49,
  SMBIOSTable50 = 50,
  SMBIOSTable51 = 51,
  SMBIOSTable52 = 52,
  SMBIOSTable53 = 53,
  SMBIOSTable54 = 54,
  SMBIOSTable55 = 55,
  SMBIOSTable56 = 56,
  SMBIOSTable57 = 57,
  SMBIOSTable58 = 58,
  SMBIOSTable59 = 59,
  SMBIOSTable60 = 60,
  SMBIOSTable61 = 61,
  SMBIOSTable62 = 62,
  SMBIOSTable63 = 63,
  SMBIOSTable64 = 64,
  SMBIOSTable65 = 65,
  SMBIOSTable66 = 66,
  SMBIOSTable67 = 67,
  SMBIOSTable68 = 68,
  SMBIOSTable69 = 69,
  SMBIOSTable70 = 70,
  SMBIOSTable71 = 71,
  SMBIOSTable72 = 72,
  SMBIOSTable73 = 73,
  SMBIOSTable74 = 74,
  SMBIOSTable75 = 75,
  SMBIOSTable76 = 76,
  SMBIOSTable77 = 77,
  SMBIOSTable78 = 78,
  SMBIOSTable79 = 79,
  SMBIOSTable80 = 80,
  SMBIOSTable81 = 81,
  SMBIOSTable82 = 82,
  SMBIOSTable83 = 83,
  SMBIOSTable84 = 84,
  SMBIOSTable85 = 85,
  SMBIOSTable86 = 86,
  SMBIOSTable87 = 87,
  SMBIOSTable88 = 88,
  SMBIOSTable89 = 89,
  SMBIOSTable90 = 90,
  SMBIOSTable91 = 91,
  SMBIOSTable92 = 92,
  SMBIOSTable93 = 93,
  SMBIOSTable94 = 94,
  SMBIOSTable95 = 95,
  SMBIOSTable96 = 96,
  SMBIOSTable97 = 97,
  SMBIOSTable98 = 98,
  SMBIOSTable99 = 99,
  SMBIOSTable100 = 100,
  SMBIOSTable101 = 101,
  SMBIOSTable102 = 102,
  SMBIOSTable103 = 103,
  SMBIOSTable104 = 104,
  SMBIOSTable105 = 105,
  SMBIOSTable106 = 106,
  SMBIOSTable107 = 107,
  SMBIOSTable108 = 108,
  SMBIOSTable109 = 109,
  SMBIOSTable110 = 110,
  SMBIOSTable111 = 111,
  SMBIOSTable112 = 112,
  SMBIOSTable113 = 113,
  SMBIOSTable114 = 114,
  SMBIOSTable115 = 115,
  SMBIOSTable116 = 116,
  SMBIOSTable117 = 117,
  SMBIOSTable118 = 118,
  SMBIOSTable119 = 119,
  SMBIOSTable120 = 120,
  SMBIOSTable121 = 121,
  SMBIOSTable122 = 122,
  SMBIOSTable123 = 123,
  SMBIOSTable124 = 124,
  SMBIOSTable125 = 125,
  Inactive = 126,
  EndofTable = 127,
};

}  // namespace kr::smbios
