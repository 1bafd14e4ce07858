// Readers of the processor and cache structures.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "smbios/SMBiosStructure.h"

namespace kr::smbios {

// Ordinal = bit number in the standard's SRAM Type word.
enum class TCacheSRAMType : std::uint8_t {
  SROther,
  SRUnknown,
  SRNon_Burst,
  SRBurst,
  SRPipelineBurst,
  SRSynchronous,
  SRAsynchronous
};

// A set of TCacheSRAMType: bit i stands for the element with ordinal i.
class TCacheSRAMTypes {
 public:
  constexpr TCacheSRAMTypes() = default;
  constexpr TCacheSRAMTypes(std::initializer_list<TCacheSRAMType> aTypes) {
    for (TCacheSRAMType t : aTypes) FBits = static_cast<std::uint8_t>(FBits | (1u << static_cast<unsigned>(t)));
  }
  // Bits 0..6 of the standard's word; the others are not types and are ignored.
  static constexpr TCacheSRAMTypes FromWord(std::uint16_t aWord) {
    TCacheSRAMTypes s;
    s.FBits = static_cast<std::uint8_t>(aWord & 0x7F);
    return s;
  }
  constexpr bool Contains(TCacheSRAMType t) const { return (FBits >> static_cast<unsigned>(t)) & 1u; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr std::uint8_t Bits() const { return FBits; }
  friend constexpr bool operator==(TCacheSRAMTypes, TCacheSRAMTypes) = default;

 private:
  std::uint8_t FBits = 0;
};

// Ordinals equal the standard's codes; code 0 is undefined there (the Filler values).
enum class TErrorCorrectionType : std::uint8_t {
  ECFiller,
  ECOther,
  ECUnknown,
  ECNone,
  ECParity,
  ECSingle_bitECC,
  ECMulti_bitECC
};

enum class TSystemCacheType : std::uint8_t { SCFiller, SCOther, SCUnknown, SCInstruction, SCData, SCUnified };

// Type 7.
class TCacheInformation {
 public:
  TSMBiosStructure RAWCacheInformation;

  TCacheInformation() = default;
  explicit TCacheInformation(TSMBiosStructure aStructure) : RAWCacheInformation(aStructure) {}

  std::string SocketDesignationStr() const { return RAWCacheInformation.StringAt(0x04); }
  // Kilobytes; bit 15 of the word selects 64 KB units.
  std::int32_t GetMaximumCacheSize() const;    // word 07h
  std::int32_t GetInstalledCacheSize() const;  // word 09h
  TCacheSRAMTypes GetSupportedSRAMType() const { return TCacheSRAMTypes::FromWord(RAWCacheInformation.Word(0x0B)); }
  TCacheSRAMTypes GetCurrentSRAMType() const { return TCacheSRAMTypes::FromWord(RAWCacheInformation.Word(0x0D)); }
  // Codes beyond the enumeration give the Unknown value.
  TErrorCorrectionType GetErrorCorrectionType() const;  // byte 10h
  TSystemCacheType GetSystemCacheType() const;          // byte 11h
  std::string AssociativityStr() const;                 // byte 12h
};

// Type 4. The cache links point at readers in the CacheInfo array of the same TSMBios (not owned); null when
// the handle is 0 or no cache structure bears it.
class TProcessorInformation {
 public:
  TSMBiosStructure RAWProcessorInformation;
  const TCacheInformation* L1Chache = nullptr;
  const TCacheInformation* L2Chache = nullptr;
  const TCacheInformation* L3Chache = nullptr;

  TProcessorInformation() = default;
  explicit TProcessorInformation(TSMBiosStructure aStructure) : RAWProcessorInformation(aStructure) {}

  std::string ProcessorManufacturerStr() const { return RAWProcessorInformation.StringAt(0x07); }
  std::string SocketDesignationStr() const { return RAWProcessorInformation.StringAt(0x04); }
  std::string ProcessorTypeStr() const;    // byte 05h
  std::string ProcessorFamilyStr() const;  // word 28h when it is 0FFh or more, else byte 06h
  std::string ProcessorVersionStr() const { return RAWProcessorInformation.StringAt(0x10); }
  double GetProcessorVoltaje() const;       // byte 11h, volts
  std::string ProcessorUpgradeStr() const;  // byte 19h
  std::string SerialNumberStr() const { return RAWProcessorInformation.StringAt(0x20); }
  std::string AssetTagStr() const { return RAWProcessorInformation.StringAt(0x21); }
  std::string PartNumberStr() const { return RAWProcessorInformation.StringAt(0x22); }
};

}  // namespace kr::smbios
