// What the per-group describers share: the structure at hand and a small builder for its field list.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Report.h"
#include "Text.h"
#include "smbios/uSMBIOS.h"

namespace kr::krsmbios::detail {

// The readers the table built for processors and memory devices, by their structure's first byte: only they
// carry the links to caches and memory arrays. Built once per table, so that finding one stays cheap.
struct TLinkedReaders {
  explicit TLinkedReaders(const smbios::TSMBios& aBios) {
    for (const auto& r : aBios.ProcessorInfo()) Processors.emplace(r.RAWProcessorInformation.Data(), &r);
    for (const auto& r : aBios.MemoryDeviceInfo()) MemoryDevices.emplace(r.RAWMemoryDeviceInfo.Data(), &r);
  }
  template <class TReader>
  static const TReader* Find(const std::unordered_map<const std::uint8_t*, const TReader*>& aMap,
                             const smbios::TSMBiosStructure& aStructure) {
    const auto it = aMap.find(aStructure.Data());
    return it == aMap.end() ? nullptr : it->second;
  }
  std::unordered_map<const std::uint8_t*, const smbios::TProcessorInformation*> Processors;
  std::unordered_map<const std::uint8_t*, const smbios::TMemoryDeviceInformation*> MemoryDevices;
};

struct TStructureAt {
  const smbios::TSMBios& Bios;
  const TLinkedReaders& Links;
  smbios::TSMBiosStructure View;
};

class TFieldList {
 public:
  explicit TFieldList(std::vector<TField>& aFields) : FFields(aFields) {}

  // 8-bit text from the table, in the system's code page.
  TFieldList& Ansi(std::string aName, std::string aLabel, std::string_view aText) {
    return Add(std::move(aName), std::move(aLabel), AnsiToUtf8(aText));
  }
  TFieldList& Wide(std::string aName, std::string aLabel, std::u16string_view aText) {
    return Add(std::move(aName), std::move(aLabel), ToUtf8(aText));
  }
  TFieldList& Add(std::string aName, std::string aLabel, TValue aValue, std::string aUnit = {}) {
    FFields.push_back({std::move(aName), std::move(aLabel), std::move(aValue), std::move(aUnit), false});
    return *this;
  }
  // The strings numbered 1..aCount through aString (an accessor taking the string's number).
  template <class TGet>
  TFieldList& StringList(std::string aName, std::string aLabel, int aCount, TGet aString) {
    std::vector<std::string> items;
    for (int i = 1; i <= aCount; ++i) items.push_back(AnsiToUtf8(aString(i)));
    Add(std::move(aName), std::move(aLabel), std::move(items));
    FFields.back().Numbered = true;
    return *this;
  }

 private:
  std::vector<TField>& FFields;
};

// Each returns false when aAt's type is not one of its group.
bool DescribeSystemGroup(const TStructureAt& aAt, TFieldList& aOut);
bool DescribeProcessorMemoryGroup(const TStructureAt& aAt, TFieldList& aOut);
bool DescribeDeviceSensorGroup(const TStructureAt& aAt, TFieldList& aOut);

}  // namespace kr::krsmbios::detail
