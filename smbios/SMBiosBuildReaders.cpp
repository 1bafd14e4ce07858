#include <unordered_map>

#include "smbios/uSMBIOS.h"

namespace kr::smbios {

namespace {

// The first reader in aReaders whose structure bears each handle; later duplicates lose.
template <class TReader, class TView>
std::unordered_map<std::uint16_t, const TReader*> FirstByHandle(const std::vector<TReader>& aReaders, TView aView) {
  std::unordered_map<std::uint16_t, const TReader*> byHandle;
  byHandle.reserve(aReaders.size());
  for (const TReader& r : aReaders) byHandle.emplace((r.*aView).Handle(), &r);
  return byHandle;
}

template <class TReader>
const TReader* Find(const std::unordered_map<std::uint16_t, const TReader*>& aMap, std::uint16_t aHandle) {
  if (aHandle == 0) return nullptr;
  const auto it = aMap.find(aHandle);
  return it == aMap.end() ? nullptr : it->second;
}

}  // namespace

void TSMBios::FreeReaders() {
  FBiosInfo.reset();
  FSysInfo.reset();
  FBaseBoardInfo.clear();
  FEnclosureInfo.clear();
  FProcessorInfo.clear();
  FCacheInfo.clear();
  FPortConnectorInfo.clear();
  FSystemSlotInfo.clear();
  FOEMStringsInfo.clear();
  FBIOSLanguageInfo.clear();
  FSystemConfInfo.clear();
  FPhysicalMemoryArrayInfo.clear();
  FMemoryDeviceInfo.clear();
  FBatteryInformation.clear();
  FMemoryArrayMappedAddressInformation.clear();
  FMemoryDeviceMappedAddressInformation.clear();
  FBuiltInPointingDeviceInformation.clear();
  FVoltageProbeInformation.clear();
  FCoolingDeviceInformation.clear();
  FTemperatureProbeInformation.clear();
  FElectricalCurrentProbeInformation.clear();
  FOnBoardSystemInfo.clear();
  FMemoryControllerInfo.clear();
  FMemoryModuleInfo.clear();
  FGroupAssociationsInformation.clear();
}

void TSMBios::BuildReaders() {
  FreeReaders();
  FBiosInfo = std::make_unique<TBiosInformation>(
      StructureAt(GetSMBiosTableNextIndex(TSMBiosTablesTypes::BIOSInformation, -1)));
  FSysInfo = std::make_unique<TSystemInformation>(
      StructureAt(GetSMBiosTableNextIndex(TSMBiosTablesTypes::SystemInformation, -1)));

  // One pass over the list in table order: each array gets its structures in table order, and the build
  // stays linear however many structures of a type there are.
  for (const TSMBiosTableEntry& entry : FSMBiosTablesList) {
    const TSMBiosStructure s = StructureAt(entry.index);
    switch (entry.Header.TableType) {
      case 2: FBaseBoardInfo.emplace_back(s); break;
      case 3: FEnclosureInfo.emplace_back(s); break;
      case 4: FProcessorInfo.emplace_back(s); break;
      case 5: FMemoryControllerInfo.emplace_back(s); break;
      case 6: FMemoryModuleInfo.emplace_back(s); break;
      case 7: FCacheInfo.emplace_back(s); break;
      case 8: FPortConnectorInfo.emplace_back(s); break;
      case 9: FSystemSlotInfo.emplace_back(s); break;
      case 10: FOnBoardSystemInfo.emplace_back(s); break;
      case 11: FOEMStringsInfo.emplace_back(s); break;
      case 12: FSystemConfInfo.emplace_back(s); break;
      case 13: FBIOSLanguageInfo.emplace_back(s); break;
      case 14: FGroupAssociationsInformation.emplace_back(s); break;
      case 16: FPhysicalMemoryArrayInfo.emplace_back(s); break;
      case 17: FMemoryDeviceInfo.emplace_back(s); break;
      case 19: FMemoryArrayMappedAddressInformation.emplace_back(s); break;
      case 20: FMemoryDeviceMappedAddressInformation.emplace_back(s); break;
      case 21: FBuiltInPointingDeviceInformation.emplace_back(s); break;
      case 22: FBatteryInformation.emplace_back(s); break;
      case 26: FVoltageProbeInformation.emplace_back(s); break;
      case 27: FCoolingDeviceInformation.emplace_back(s); break;
      case 28: FTemperatureProbeInformation.emplace_back(s); break;
      case 29: FElectricalCurrentProbeInformation.emplace_back(s); break;
      default: break;  // types without a reader are in the list only
    }
  }

  // Links, once every array is complete: the standard's L1/L2/L3 Cache Handles and Physical Memory Array
  // Handle. Handle 0 links nothing; 0FFFFh finds a cache only if one bears that handle.
  const auto caches = FirstByHandle(FCacheInfo, &TCacheInformation::RAWCacheInformation);
  for (TProcessorInformation& p : FProcessorInfo) {
    p.L1Chache = Find(caches, p.RAWProcessorInformation.Word(0x1A));
    p.L2Chache = Find(caches, p.RAWProcessorInformation.Word(0x1C));
    p.L3Chache = Find(caches, p.RAWProcessorInformation.Word(0x1E));
  }
  const auto arrays =
      FirstByHandle(FPhysicalMemoryArrayInfo, &TPhysicalMemoryArrayInformation::RAWPhysicalMemoryArrayInformation);
  for (TMemoryDeviceInformation& d : FMemoryDeviceInfo)
    d.PhysicalMemoryArray = Find(arrays, d.RAWMemoryDeviceInfo.Word(0x04));
}

}  // namespace kr::smbios
