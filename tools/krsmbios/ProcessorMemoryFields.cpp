// Processor, cache and memory structures.
#include "Fields.h"

namespace kr::krsmbios::detail {

using namespace kr::smbios;

namespace {

std::vector<std::string> SRAMTypeNames(TCacheSRAMTypes aTypes) {
  static constexpr const char* kNames[] = {"Other",          "Unknown",     "Non-burst",   "Burst",
                                           "Pipeline Burst", "Synchronous", "Asynchronous"};
  std::vector<std::string> out;
  for (unsigned i = 0; i < 7; ++i)
    if (aTypes.Contains(static_cast<TCacheSRAMType>(i))) out.emplace_back(kNames[i]);
  return out;
}

std::string ErrorCorrectionName(TErrorCorrectionType aType) {
  static constexpr const char* kNames[] = {"Undefined", "Other",          "Unknown",       "None",
                                           "Parity",    "Single-bit ECC", "Multi-bit ECC"};
  return kNames[static_cast<unsigned>(aType)];
}

std::string CacheTypeName(TSystemCacheType aType) {
  static constexpr const char* kNames[] = {"Undefined", "Other", "Unknown", "Instruction", "Data", "Unified"};
  return kNames[static_cast<unsigned>(aType)];
}

// A link the reader resolved, or no value when it found no cache structure with the stored handle.
TValue CacheLink(const TCacheInformation* aCache) {
  return aCache ? TValue(THandleRef{aCache->RAWCacheInformation.Handle()}) : TValue();
}

}  // namespace

bool DescribeProcessorMemoryGroup(const TStructureAt& aAt, TFieldList& aOut) {
  const TSMBiosStructure& s = aAt.View;
  switch (s.Type()) {
    case 4: {
      // The cache links exist only on the readers the table built.
      const TProcessorInformation* linked = TLinkedReaders::Find(aAt.Links.Processors, s);
      const TProcessorInformation r = linked ? *linked : TProcessorInformation(s);
      aOut.Ansi("SocketDesignationStr", "Socket Designation", r.SocketDesignationStr())
          .Ansi("ProcessorTypeStr", "Type", r.ProcessorTypeStr())
          .Ansi("ProcessorFamilyStr", "Family", r.ProcessorFamilyStr())
          .Ansi("ProcessorManufacturerStr", "Manufacturer", r.ProcessorManufacturerStr())
          .Ansi("ProcessorVersionStr", "Version", r.ProcessorVersionStr())
          .Add("GetProcessorVoltaje", "Voltage", r.GetProcessorVoltaje(), "V")
          .Ansi("ProcessorUpgradeStr", "Upgrade", r.ProcessorUpgradeStr())
          .Add("L1Chache", "L1 Cache Handle", CacheLink(r.L1Chache))
          .Add("L2Chache", "L2 Cache Handle", CacheLink(r.L2Chache))
          .Add("L3Chache", "L3 Cache Handle", CacheLink(r.L3Chache))
          .Ansi("SerialNumberStr", "Serial Number", r.SerialNumberStr())
          .Ansi("AssetTagStr", "Asset Tag", r.AssetTagStr())
          .Ansi("PartNumberStr", "Part Number", r.PartNumberStr());
      return true;
    }
    case 5: {
      const TMemoryControllerInformation r(s);
      aOut.Wide("GetErrorDetectingMethodDescr", "Error Detecting Method", r.GetErrorDetectingMethodDescr())
          .Wide("GetSupportedInterleaveDescr", "Supported Interleave", r.GetSupportedInterleaveDescr())
          .Wide("GetCurrentInterleaveDescr", "Current Interleave", r.GetCurrentInterleaveDescr());
      return true;
    }
    case 6: {
      const TMemoryModuleInformation r(s);
      aOut.Ansi("GetSocketDesignationDescr", "Socket Designation", r.GetSocketDesignationDescr());
      return true;
    }
    case 7: {
      const TCacheInformation r(s);
      aOut.Ansi("SocketDesignationStr", "Socket Designation", r.SocketDesignationStr())
          .Add("GetMaximumCacheSize", "Maximum Size", std::int64_t{r.GetMaximumCacheSize()}, "kB")
          .Add("GetInstalledCacheSize", "Installed Size", std::int64_t{r.GetInstalledCacheSize()}, "kB")
          .Add("GetSupportedSRAMType", "Supported SRAM Types", SRAMTypeNames(r.GetSupportedSRAMType()))
          .Add("GetCurrentSRAMType", "Installed SRAM Type", SRAMTypeNames(r.GetCurrentSRAMType()))
          .Add("GetErrorCorrectionType", "Error Correction Type", ErrorCorrectionName(r.GetErrorCorrectionType()))
          .Add("GetSystemCacheType", "System Type", CacheTypeName(r.GetSystemCacheType()))
          .Ansi("AssociativityStr", "Associativity", r.AssociativityStr());
      return true;
    }
    case 16: {
      const TPhysicalMemoryArrayInformation r(s);
      aOut.Ansi("GetLocationStr", "Location", r.GetLocationStr())
          .Ansi("GetUseStr", "Use", r.GetUseStr())
          .Ansi("GetErrorCorrectionStr", "Error Correction Type", r.GetErrorCorrectionStr());
      return true;
    }
    case 17: {
      const TMemoryDeviceInformation* linked = TLinkedReaders::Find(aAt.Links.MemoryDevices, s);
      const TMemoryDeviceInformation r = linked ? *linked : TMemoryDeviceInformation(s);
      const TValue array = r.PhysicalMemoryArray
                               ? TValue(THandleRef{r.PhysicalMemoryArray->RAWPhysicalMemoryArrayInformation.Handle()})
                               : TValue();
      aOut.Add("PhysicalMemoryArray", "Array Handle", array)
          .Add("GetSize", "Size", std::int64_t{r.GetSize()}, "MB")
          .Ansi("GetFormFactor", "Form Factor", r.GetFormFactor())
          .Ansi("GetDeviceLocatorStr", "Locator", r.GetDeviceLocatorStr())
          .Ansi("GetBankLocatorStr", "Bank Locator", r.GetBankLocatorStr())
          .Ansi("GetMemoryTypeStr", "Type", r.GetMemoryTypeStr())
          .Ansi("ManufacturerStr", "Manufacturer", r.ManufacturerStr())
          .Ansi("SerialNumberStr", "Serial Number", r.SerialNumberStr())
          .Ansi("AssetTagStr", "Asset Tag", r.AssetTagStr())
          .Ansi("PartNumberStr", "Part Number", r.PartNumberStr());
      return true;
    }
    case 19:
    case 20:
      return true;  // readers without accessors
    default:
      return false;
  }
}

}  // namespace kr::krsmbios::detail
