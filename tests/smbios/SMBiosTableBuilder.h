// Builds SMBIOS tables for tests: structures with a formatted area and a string set, laid end to end.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/FirmwareTable.h"
#include "smbios/SMBiosStructure.h"

namespace kr::smbios::test {

// One structure. Length is the formatted area's length byte (header included); the area is zero-filled.
class TStructure {
 public:
  TStructure(std::uint8_t aType, std::uint8_t aLength, std::uint16_t aHandle = 0) : FFormatted(aLength < 4 ? 4 : aLength) {
    FFormatted[0] = aType;
    FFormatted[1] = aLength;
    FFormatted[2] = static_cast<std::uint8_t>(aHandle);
    FFormatted[3] = static_cast<std::uint8_t>(aHandle >> 8);
  }
  TStructure& Byte(std::size_t aOffset, std::uint8_t aValue) {
    Grow(aOffset + 1);
    FFormatted[aOffset] = aValue;
    return *this;
  }
  TStructure& Word(std::size_t aOffset, std::uint16_t aValue) {
    return Byte(aOffset, static_cast<std::uint8_t>(aValue)).Byte(aOffset + 1, static_cast<std::uint8_t>(aValue >> 8));
  }
  TStructure& DWord(std::size_t aOffset, std::uint32_t aValue) {
    return Word(aOffset, static_cast<std::uint16_t>(aValue)).Word(aOffset + 2, static_cast<std::uint16_t>(aValue >> 16));
  }
  TStructure& Strings(std::vector<std::string> aStrings) {
    FStrings = std::move(aStrings);
    return *this;
  }
  // The formatted area, then each string with its zero, then the set's closing zero (two zeros for no strings).
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out = FFormatted;
    for (const std::string& s : FStrings) {
      out.insert(out.end(), s.begin(), s.end());
      out.push_back(0);
    }
    if (FStrings.empty()) out.push_back(0);
    out.push_back(0);
    return out;
  }

 private:
  void Grow(std::size_t aSize) {
    if (FFormatted.size() < aSize) FFormatted.resize(aSize);
  }
  std::vector<std::uint8_t> FFormatted;
  std::vector<std::string> FStrings;
};

class TTableBuilder {
 public:
  TTableBuilder& Add(const TStructure& aStructure) {
    FOffsets.push_back(static_cast<std::int32_t>(FBytes.size()));
    const std::vector<std::uint8_t> b = aStructure.Bytes();
    FBytes.insert(FBytes.end(), b.begin(), b.end());
    return *this;
  }
  TTableBuilder& EndOfTable(std::uint16_t aHandle = 0xFEFF) { return Add(TStructure(127, 4, aHandle)); }
  TTableBuilder& Raw(std::vector<std::uint8_t> aBytes) {
    FBytes.insert(FBytes.end(), aBytes.begin(), aBytes.end());
    return *this;
  }
  const std::vector<std::uint8_t>& Bytes() const { return FBytes; }
  std::int32_t Offset(std::size_t aStructure) const { return FOffsets.at(aStructure); }

 private:
  std::vector<std::uint8_t> FBytes;
  std::vector<std::int32_t> FOffsets;
};

// Keeps structure bytes alive for readers built straight on them.
class TStructureStore {
 public:
  TSMBiosStructure View(const TStructure& aStructure) { return View(aStructure.Bytes()); }
  TSMBiosStructure View(std::vector<std::uint8_t> aBytes) {
    FKept.push_back(std::move(aBytes));
    return TSMBiosStructure(FKept.back().data(), FKept.back().size());
  }
  template <class TReader>
  TReader Read(const TStructure& aStructure) {
    return TReader(View(aStructure));
  }

 private:
  std::deque<std::vector<std::uint8_t>> FKept;
};

// While alive, the firmware table source delivers aTable (and records the requests it saw).
class TInjectedFirmwareTable {
 public:
  explicit TInjectedFirmwareTable(std::vector<std::uint8_t> aTable, std::uint8_t aMajor = 3, std::uint8_t aMinor = 4,
                                  std::uint8_t aDmiRevision = 0) {
    FTable.Found = true;
    FTable.SMBIOSMajorVersion = aMajor;
    FTable.SMBIOSMinorVersion = aMinor;
    FTable.DmiRevision = aDmiRevision;
    FTable.Data = std::move(aTable);
    Install();
  }
  explicit TInjectedFirmwareTable(platform::TFirmwareTable aTable) : FTable(std::move(aTable)) { Install(); }
  ~TInjectedFirmwareTable() { platform::SetFirmwareTableSource(std::move(FPrevious)); }
  TInjectedFirmwareTable(const TInjectedFirmwareTable&) = delete;
  TInjectedFirmwareTable& operator=(const TInjectedFirmwareTable&) = delete;

  const std::vector<platform::TFirmwareTableRequest>& Requests() const { return FRequests; }

 private:
  void Install() {
    FPrevious = platform::SetFirmwareTableSource([this](const platform::TFirmwareTableRequest& aRequest) {
      FRequests.push_back(aRequest);
      return FTable;
    });
  }
  platform::TFirmwareTable FTable;
  platform::TFirmwareTableSource FPrevious;
  std::vector<platform::TFirmwareTableRequest> FRequests;
};

}  // namespace kr::smbios::test
