// Readers of the memory array, memory device, memory controller, memory module and mapped-address structures.
#pragma once

#include <cstdint>
#include <string>

#include "smbios/SMBiosStructure.h"

namespace kr::smbios {

// Type 16.
class TPhysicalMemoryArrayInformation {
 public:
  TSMBiosStructure RAWPhysicalMemoryArrayInformation;

  TPhysicalMemoryArrayInformation() = default;
  explicit TPhysicalMemoryArrayInformation(TSMBiosStructure aStructure)
      : RAWPhysicalMemoryArrayInformation(aStructure) {}

  std::string GetLocationStr() const;         // byte 04h
  std::string GetUseStr() const;              // byte 05h
  std::string GetErrorCorrectionStr() const;  // byte 06h
};

// Type 17. PhysicalMemoryArray points at a reader in the PhysicalMemoryArrayInfo array of the same TSMBios
// (not owned); null when the handle is 0 or no array bears it.
class TMemoryDeviceInformation {
 public:
  TSMBiosStructure RAWMemoryDeviceInfo;
  const TPhysicalMemoryArrayInformation* PhysicalMemoryArray = nullptr;

  TMemoryDeviceInformation() = default;
  explicit TMemoryDeviceInformation(TSMBiosStructure aStructure) : RAWMemoryDeviceInfo(aStructure) {}

  // Megabytes: word 0Ch, or the extended size at 1Ch when the word is 7FFFh.
  std::uint32_t GetSize() const;
  std::string GetFormFactor() const;  // byte 0Eh
  std::string GetDeviceLocatorStr() const { return RAWMemoryDeviceInfo.StringAt(0x10); }
  std::string GetBankLocatorStr() const { return RAWMemoryDeviceInfo.StringAt(0x11); }
  std::string GetMemoryTypeStr() const;  // byte 12h
  std::string ManufacturerStr() const { return RAWMemoryDeviceInfo.StringAt(0x17); }
  std::string SerialNumberStr() const { return RAWMemoryDeviceInfo.StringAt(0x18); }
  std::string AssetTagStr() const { return RAWMemoryDeviceInfo.StringAt(0x19); }
  std::string PartNumberStr() const { return RAWMemoryDeviceInfo.StringAt(0x1A); }
};

// Type 5. Its decoders give UTF-16 text.
class TMemoryControllerInformation {
 public:
  TSMBiosStructure RAWMemoryControllerInformation;

  TMemoryControllerInformation() = default;
  explicit TMemoryControllerInformation(TSMBiosStructure aStructure) : RAWMemoryControllerInformation(aStructure) {}

  std::u16string GetErrorDetectingMethodDescr() const;  // byte 04h
  std::u16string GetSupportedInterleaveDescr() const;   // byte 06h
  std::u16string GetCurrentInterleaveDescr() const;     // byte 07h
};

// Type 6.
class TMemoryModuleInformation {
 public:
  TSMBiosStructure RAWMemoryModuleInformation;

  TMemoryModuleInformation() = default;
  explicit TMemoryModuleInformation(TSMBiosStructure aStructure) : RAWMemoryModuleInformation(aStructure) {}

  std::string GetSocketDesignationDescr() const { return RAWMemoryModuleInformation.StringAt(0x04); }
};

// Type 19: read through the view.
class TMemoryArrayMappedAddressInformation {
 public:
  TSMBiosStructure RAWMemoryArrayMappedAddressInfo;

  TMemoryArrayMappedAddressInformation() = default;
  explicit TMemoryArrayMappedAddressInformation(TSMBiosStructure aStructure)
      : RAWMemoryArrayMappedAddressInfo(aStructure) {}
};

// Type 20: read through the view.
class TMemoryDeviceMappedAddressInformation {
 public:
  TSMBiosStructure RAWMemoryDeviceMappedAddressInfo;

  TMemoryDeviceMappedAddressInformation() = default;
  explicit TMemoryDeviceMappedAddressInformation(TSMBiosStructure aStructure)
      : RAWMemoryDeviceMappedAddressInfo(aStructure) {}
};

}  // namespace kr::smbios
