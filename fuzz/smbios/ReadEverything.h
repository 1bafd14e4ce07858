// Calls every accessor of every reader, so the fuzzers reach each field read.
#pragma once

#include <cstddef>

#include "rtl/Exceptions.h"
#include "smbios/uSMBIOS.h"

namespace kr::smbios::fuzz {

inline std::size_t ReadEverything(const TSMBios& s) {
  std::size_t n = s.DataString().size() + s.SmbiosVersion().size();
  auto add = [&](const auto& text) { n += text.size(); };
  if (s.BiosInfo()) {
    const auto& b = *s.BiosInfo();
    add(b.VendorStr()), add(b.VersionStr()), add(b.ReleaseDateStr());
  }
  if (s.SysInfo()) {
    const auto& y = *s.SysInfo();
    add(y.ManufacturerStr()), add(y.ProductNameStr()), add(y.VersionStr()), add(y.SerialNumberStr());
    add(y.SKUNumberStr()), add(y.FamilyStr());
  }
  for (const auto& r : s.BaseBoardInfo()) {
    add(r.BoardTypeStr()), add(r.ManufacturerStr()), add(r.ProductStr()), add(r.VersionStr());
    add(r.SerialNumberStr()), add(r.AssetTagStr()), add(r.LocationinChassisStr());
  }
  for (const auto& r : s.EnclosureInfo()) {
    add(r.ManufacturerStr()), add(r.VersionStr()), add(r.SerialNumberStr()), add(r.AssetTagNumberStr());
    add(r.TypeStr()), add(r.BootUpStateStr()), add(r.PowerSupplyStateStr());
  }
  for (const auto& r : s.ProcessorInfo()) {
    add(r.ProcessorManufacturerStr()), add(r.SocketDesignationStr()), add(r.ProcessorTypeStr());
    add(r.ProcessorFamilyStr()), add(r.ProcessorVersionStr()), add(r.ProcessorUpgradeStr());
    add(r.SerialNumberStr()), add(r.AssetTagStr()), add(r.PartNumberStr());
    n += static_cast<std::size_t>(r.GetProcessorVoltaje() > 1.0);
    for (const TCacheInformation* c : {r.L1Chache, r.L2Chache, r.L3Chache})
      if (c) add(c->SocketDesignationStr());
  }
  for (const auto& r : s.CacheInfo()) {
    add(r.SocketDesignationStr()), add(r.AssociativityStr());
    n += static_cast<std::size_t>(r.GetMaximumCacheSize() + r.GetInstalledCacheSize()) +
         r.GetSupportedSRAMType().Bits() + r.GetCurrentSRAMType().Bits() +
         static_cast<std::size_t>(r.GetErrorCorrectionType()) + static_cast<std::size_t>(r.GetSystemCacheType());
  }
  for (const auto& r : s.PortConnectorInfo()) {
    add(r.InternalReferenceDesignatorStr()), add(r.ExternalReferenceDesignatorStr()), add(r.PortTypeStr());
    add(r.GetConnectorType(r.RAWPortConnectorInformation.Byte(0x05)));
    add(r.GetConnectorType(r.RAWPortConnectorInformation.Byte(0x07)));
  }
  for (const auto& r : s.SystemSlotInfo()) {
    add(r.SlotDesignationStr()), add(r.GetSlotType()), add(r.GetSlotDataBusWidth()), add(r.GetCurrentUsage());
    add(r.GetSlotLength());
  }
  for (const auto& r : s.OnBoardSystemInfo()) add(r.GetDescription()), add(r.GetTypeDescription()), n += r.Enabled();
  for (const auto& r : s.OEMStringsInfo())
    for (int i = -1; i <= r.RAWOEMStringsInformation.Byte(0x04) + 1; ++i) add(r.GetOEMString(i));
  for (const auto& r : s.SystemConfInfo())
    for (int i = -1; i <= r.RAWSystemConfInformation.Byte(0x04) + 1; ++i) add(r.GetConfString(i));
  for (const auto& r : s.BIOSLanguageInfo()) {
    add(r.GetCurrentLanguageStr());
    for (int i = 0; i <= r.RAWBIOSLanguageInformation.Byte(0x04) + 1; ++i) add(r.GetLanguageString(i));
  }
  for (const auto& r : s.GroupAssociationsInformation()) add(r.GetGroupName());
  for (const auto& r : s.PhysicalMemoryArrayInfo()) add(r.GetLocationStr()), add(r.GetUseStr()), add(r.GetErrorCorrectionStr());
  for (const auto& r : s.MemoryDeviceInfo()) {
    n += r.GetSize();
    add(r.GetFormFactor()), add(r.GetDeviceLocatorStr()), add(r.GetBankLocatorStr()), add(r.GetMemoryTypeStr());
    add(r.ManufacturerStr()), add(r.SerialNumberStr()), add(r.AssetTagStr()), add(r.PartNumberStr());
    if (r.PhysicalMemoryArray) add(r.PhysicalMemoryArray->GetUseStr());
  }
  for (const auto& r : s.MemoryControllerInfo()) {
    add(r.GetErrorDetectingMethodDescr()), add(r.GetSupportedInterleaveDescr()), add(r.GetCurrentInterleaveDescr());
  }
  for (const auto& r : s.MemoryModuleInfo()) add(r.GetSocketDesignationDescr());
  for (const auto& r : s.MemoryArrayMappedAddressInformation()) n += r.RAWMemoryArrayMappedAddressInfo.QWord(0x0F);
  for (const auto& r : s.MemoryDeviceMappedAddressInformation()) n += r.RAWMemoryDeviceMappedAddressInfo.DWord(0x04);
  for (const auto& r : s.BuiltInPointingDeviceInformation()) add(r.GetType()), add(r.GetInterface());
  for (const auto& r : s.BatteryInformation()) {
    add(r.GetLocationStr()), add(r.GetManufacturerStr()), add(r.GetManufacturerDateStr()), add(r.GetSerialNumberStr());
    add(r.GetDeviceNameStr()), add(r.GetDeviceChemistry()), add(r.GetSBDSVersionNumberStr());
    add(r.GetSBDSDeviceChemistryStr());
    try {
      n += static_cast<unsigned>(r.GetSBDSManufacturerDate().day());
    } catch (const EConvertError&) {
    }
  }
  for (const auto& r : s.VoltageProbeInformation()) add(r.GetDescriptionStr()), add(r.GetLocation()), add(r.GetStatus());
  for (const auto& r : s.CoolingDeviceInformation()) add(r.GetDescriptionStr()), add(r.GetDeviceType()), add(r.GetStatus());
  for (const auto& r : s.TemperatureProbeInformation()) add(r.GetDescriptionStr()), add(r.GetLocation()), add(r.GetStatus());
  for (const auto& r : s.ElectricalCurrentProbeInformation())
    add(r.GetDescriptionStr()), add(r.GetLocation()), add(r.GetStatus());
  return n;
}

}  // namespace kr::smbios::fuzz
