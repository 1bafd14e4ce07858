// uSMBIOS: the machine's SMBIOS structure table (from the firmware or from a table file), its structure list
// and one typed reader per structure of 25 types.
//
// A TSMBios owns its table bytes and every reader; readers and list entries refer into the table and are valid
// until the object is destroyed or loads another table. Used by one thread at a time; no locks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "smbios/SMBiosDeviceReaders.h"
#include "smbios/SMBiosMemoryReaders.h"
#include "smbios/SMBiosProcessorReaders.h"
#include "smbios/SMBiosSensorReaders.h"
#include "smbios/SMBiosStructure.h"
#include "smbios/SMBiosSystemReaders.h"
#include "smbios/SMBiosTypes.h"
#include "smbios/SMBiosUnitFunctions.h"

namespace kr::smbios {

class TSMBios {
 public:
  // LoadBiosData true: reads the local firmware table (platform/FirmwareTable.h) and builds list and readers;
  // a machine without a table gives an empty object whose BiosInfo and SysInfo exist and read empty.
  // Throws what the platform throws when the table exists but cannot be read.
  // LoadBiosData false: an empty object; BiosInfo and SysInfo are null, every Has... is false.
  explicit TSMBios(bool LoadBiosData);
  // LoadFromFile(FileName, false), then builds list and readers. Throws EFileError for a missing, unreadable
  // or truncated file.
  explicit TSMBios(const std::u16string& FileName);
  explicit TSMBios(const char16_t* FileName) : TSMBios(std::u16string(FileName)) {}
  // The table of RemoteMachine (empty: the local computer, and the credentials are not used). Throws
  // EOSError where the platform cannot reach remote computers. The password is not kept.
  TSMBios(const std::u16string& RemoteMachine, const std::u16string& UserName, const std::u16string& Password);
  ~TSMBios();

  // Readers hold pointers into this object: it is neither copied nor moved.
  TSMBios(const TSMBios&) = delete;
  TSMBios& operator=(const TSMBios&) = delete;

  // One character per table byte read from the firmware: the byte when it lies in 32..126, "." otherwise.
  const std::string& DataString() const noexcept { return FDataString; }
  TRawSMBIOSData RawSMBIOSData() const noexcept { return FRawSMBIOSData; }
  // "major.minor", e.g. 2.7 or 3.0; 0.0 without a table.
  std::u16string SmbiosVersion() const;
  const std::vector<TSMBiosTableEntry>& SMBiosTablesList() const noexcept { return FSMBiosTablesList; }
  // The first structure of type 0 (1); a reader with no structure when the table has none. Null only for an
  // object that never loaded a table.
  const TBiosInformation* BiosInfo() const noexcept { return FBiosInfo.get(); }
  const TSystemInformation* SysInfo() const noexcept { return FSysInfo.get(); }
  const std::vector<TBaseBoardInformation>& BaseBoardInfo() const noexcept { return FBaseBoardInfo; }  // type 2
  bool HasBaseBoardInfo() const noexcept { return !FBaseBoardInfo.empty(); }
  const std::vector<TEnclosureInformation>& EnclosureInfo() const noexcept { return FEnclosureInfo; }  // type 3
  bool HasEnclosureInfo() const noexcept { return !FEnclosureInfo.empty(); }
  const std::vector<TCacheInformation>& CacheInfo() const noexcept { return FCacheInfo; }  // type 7
  bool HasCacheInfo() const noexcept { return !FCacheInfo.empty(); }
  const std::vector<TProcessorInformation>& ProcessorInfo() const noexcept { return FProcessorInfo; }  // type 4
  bool HasProcessorInfo() const noexcept { return !FProcessorInfo.empty(); }
  const std::vector<TMemoryControllerInformation>& MemoryControllerInfo() const noexcept { return FMemoryControllerInfo; }  // type 5
  bool HasMemoryControllerInfo() const noexcept { return !FMemoryControllerInfo.empty(); }
  const std::vector<TPortConnectorInformation>& PortConnectorInfo() const noexcept { return FPortConnectorInfo; }  // type 8
  bool HasPortConnectorInfo() const noexcept { return !FPortConnectorInfo.empty(); }
  const std::vector<TSystemSlotInformation>& SystemSlotInfo() const noexcept { return FSystemSlotInfo; }  // type 9
  bool HasSystemSlotInfo() const noexcept { return !FSystemSlotInfo.empty(); }
  const std::vector<TOnBoardSystemInformation>& OnBoardSystemInfo() const noexcept { return FOnBoardSystemInfo; }  // type 10
  bool HasOnBoardSystemInfo() const noexcept { return !FOnBoardSystemInfo.empty(); }
  const std::vector<TOEMStringsInformation>& OEMStringsInfo() const noexcept { return FOEMStringsInfo; }  // type 11
  bool HasOEMStringsInfo() const noexcept { return !FOEMStringsInfo.empty(); }
  const std::vector<TBIOSLanguageInformation>& BIOSLanguageInfo() const noexcept { return FBIOSLanguageInfo; }  // type 13
  bool HasBIOSLanguageInfo() const noexcept { return !FBIOSLanguageInfo.empty(); }
  const std::vector<TSystemConfInformation>& SystemConfInfo() const noexcept { return FSystemConfInfo; }  // type 12
  bool HasSystemConfInfo() const noexcept { return !FSystemConfInfo.empty(); }
  const std::vector<TPhysicalMemoryArrayInformation>& PhysicalMemoryArrayInfo() const noexcept { return FPhysicalMemoryArrayInfo; }  // type 16
  bool HasPhysicalMemoryArrayInfo() const noexcept { return !FPhysicalMemoryArrayInfo.empty(); }
  const std::vector<TMemoryDeviceInformation>& MemoryDeviceInfo() const noexcept { return FMemoryDeviceInfo; }  // type 17
  bool HasMemoryDeviceInfo() const noexcept { return !FMemoryDeviceInfo.empty(); }
  const std::vector<TMemoryModuleInformation>& MemoryModuleInfo() const noexcept { return FMemoryModuleInfo; }  // type 6
  bool HasMemoryModuleInfo() const noexcept { return !FMemoryModuleInfo.empty(); }
  const std::vector<TBatteryInformation>& BatteryInformation() const noexcept { return FBatteryInformation; }  // type 22
  bool HasBatteryInfo() const noexcept { return !FBatteryInformation.empty(); }
  const std::vector<TMemoryArrayMappedAddressInformation>& MemoryArrayMappedAddressInformation() const noexcept { return FMemoryArrayMappedAddressInformation; }  // type 19
  bool HasMemoryArrayMappedAddressInfo() const noexcept { return !FMemoryArrayMappedAddressInformation.empty(); }
  const std::vector<TMemoryDeviceMappedAddressInformation>& MemoryDeviceMappedAddressInformation() const noexcept { return FMemoryDeviceMappedAddressInformation; }  // type 20
  bool HasMemoryDeviceMappedAddressInfo() const noexcept { return !FMemoryDeviceMappedAddressInformation.empty(); }
  const std::vector<TBuiltInPointingDeviceInformation>& BuiltInPointingDeviceInformation() const noexcept { return FBuiltInPointingDeviceInformation; }  // type 21
  bool HasBuiltInPointingDeviceInfo() const noexcept { return !FBuiltInPointingDeviceInformation.empty(); }
  const std::vector<TVoltageProbeInformation>& VoltageProbeInformation() const noexcept { return FVoltageProbeInformation; }  // type 26
  bool HasVoltageProbeInfo() const noexcept { return !FVoltageProbeInformation.empty(); }
  const std::vector<TCoolingDeviceInformation>& CoolingDeviceInformation() const noexcept { return FCoolingDeviceInformation; }  // type 27
  bool HasCoolingDeviceInfo() const noexcept { return !FCoolingDeviceInformation.empty(); }
  const std::vector<TTemperatureProbeInformation>& TemperatureProbeInformation() const noexcept { return FTemperatureProbeInformation; }  // type 28
  bool HasTemperatureProbeInfo() const noexcept { return !FTemperatureProbeInformation.empty(); }
  const std::vector<TElectricalCurrentProbeInformation>& ElectricalCurrentProbeInformation() const noexcept { return FElectricalCurrentProbeInformation; }  // type 29
  bool HasElectricalCurrentProbeInfo() const noexcept { return !FElectricalCurrentProbeInformation.empty(); }
  const std::vector<TGroupAssociationsInformation>& GroupAssociationsInformation() const noexcept { return FGroupAssociationsInformation; }  // type 14
  bool HasGroupAssociationsInfo() const noexcept { return !FGroupAssociationsInformation.empty(); }

  // Offset of the first structure of TableType, walking the table bytes (past an end-of-table structure too);
  // -1 when there is none.
  std::int32_t SearchSMBiosTable(TSMBiosTablesTypes TableType) const;
  // Number of list entries of TableType; always 0 for EndofTable.
  std::int32_t GetSMBiosTableEntries(TSMBiosTablesTypes TableType) const;
  // index of the first list entry of TableType whose index is greater than Offset; -1 when there is none.
  std::int32_t GetSMBiosTableNextIndex(TSMBiosTablesTypes TableType, std::int32_t Offset) const;
  // The index-th string of the string set that starts at table offset Entry (see StringFromSet).
  std::string GetSMBiosString(std::int32_t Entry, std::int32_t index) const;

  // Table files: an 8-byte header (Used20CallingMethod, major, minor, DmiRevision, 32-bit Length) and the
  // Length table bytes. A failed load throws (EFileError for file trouble) and leaves the object as it was.
  void SaveToFile(const std::u16string& FileName) const;
  // LoadSMBIOSTables false replaces only the table: list and readers keep reading the previous one until the
  // next load with true.
  void LoadFromFile(const std::u16string& FileName, bool LoadSMBIOSTables);
  // Scans the file at 16-byte steps for a checksummed SMBIOS 2.x entry point ("_SM_" ... "_DMI_") and loads
  // the table right behind it, then rebuilds. Throws kr::Exception "SMBIOS information not found in file
  // <name>" when there is none.
  void FindAndLoadFromFile(const std::u16string& FileName);

 private:
  void AcquireFromWMI(const std::u16string& RemoteMachine, const std::u16string& UserName,
                      const std::u16string& Password);
  std::vector<TSMBiosTableEntry> BuildStructureList() const;
  void BuildReaders();
  void FreeReaders();
  // BuildStructureList into FSMBiosTablesList, then BuildReaders.
  void BuildListAndReaders();
  // Takes aTable as the object's table. The table the readers read stays alive until they are rebuilt.
  void InstallTable(const TRawSMBIOSData& aVersions, std::vector<std::uint8_t> aTable);
  TSMBiosStructure StructureAt(std::int32_t aOffset) const;

  TRawSMBIOSData FRawSMBIOSData;
  std::vector<std::uint8_t> FTable;
  std::vector<std::uint8_t> FReaderTable;  // the previous table while the readers still point into it
  bool FReadersOnPreviousTable = false;
  std::string FDataString;
  std::unique_ptr<TBiosInformation> FBiosInfo;
  std::unique_ptr<TSystemInformation> FSysInfo;
  std::vector<TBaseBoardInformation> FBaseBoardInfo;
  std::vector<TEnclosureInformation> FEnclosureInfo;
  std::vector<TProcessorInformation> FProcessorInfo;
  std::vector<TCacheInformation> FCacheInfo;
  std::vector<TPortConnectorInformation> FPortConnectorInfo;
  std::vector<TSystemSlotInformation> FSystemSlotInfo;
  std::vector<TSMBiosTableEntry> FSMBiosTablesList;
  std::vector<TOEMStringsInformation> FOEMStringsInfo;
  std::vector<TBIOSLanguageInformation> FBIOSLanguageInfo;
  std::vector<TSystemConfInformation> FSystemConfInfo;
  std::vector<TPhysicalMemoryArrayInformation> FPhysicalMemoryArrayInfo;
  std::vector<TMemoryDeviceInformation> FMemoryDeviceInfo;
  std::vector<TBatteryInformation> FBatteryInformation;
  std::vector<TMemoryArrayMappedAddressInformation> FMemoryArrayMappedAddressInformation;
  std::vector<TMemoryDeviceMappedAddressInformation> FMemoryDeviceMappedAddressInformation;
  std::vector<TBuiltInPointingDeviceInformation> FBuiltInPointingDeviceInformation;
  std::vector<TVoltageProbeInformation> FVoltageProbeInformation;
  std::vector<TCoolingDeviceInformation> FCoolingDeviceInformation;
  std::vector<TTemperatureProbeInformation> FTemperatureProbeInformation;
  std::vector<TElectricalCurrentProbeInformation> FElectricalCurrentProbeInformation;
  std::vector<TOnBoardSystemInformation> FOnBoardSystemInfo;
  std::vector<TMemoryControllerInformation> FMemoryControllerInfo;
  std::vector<TMemoryModuleInformation> FMemoryModuleInfo;
  std::vector<TGroupAssociationsInformation> FGroupAssociationsInformation;
};

}  // namespace kr::smbios
