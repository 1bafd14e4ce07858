#include "smbios/SMBiosProcessorReaders.h"

#include "smbios/SMBiosDecoders.h"
#include "smbios/SMBiosUnitFunctions.h"

namespace kr::smbios {

namespace {

// Bit 15 is the granularity: 64 KB units when set, 1 KB when clear.
std::int32_t CacheSize(std::uint16_t aWord) {
  const auto size = static_cast<std::int32_t>(WithBit(aWord, 15, false));
  return BitIsSet(aWord, 15) ? size * 64 : size;
}

}  // namespace

std::string TProcessorInformation::ProcessorTypeStr() const {
  return std::string(DecodeProcessorType(RAWProcessorInformation.Byte(0x05)));
}

std::string TProcessorInformation::ProcessorFamilyStr() const {
  // Family 2 holds the family whenever it is 0FFh or more; a structure too short for it reads 0 there.
  const std::uint16_t family2 = RAWProcessorInformation.Word(0x28);
  if (family2 >= 0xFF) return std::string(DecodeProcessorFamily2(family2));
  return std::string(DecodeProcessorFamily(RAWProcessorInformation.Byte(0x06)));
}

double TProcessorInformation::GetProcessorVoltaje() const {
  const std::uint8_t v = RAWProcessorInformation.Byte(0x11);
  if (BitIsSet(v, 7)) return BitField(v, 6, 0) / 10.0;
  // Legacy mode: flags for the fixed voltages, the lowest set bit deciding.
  if (BitIsSet(v, 0)) return 5.0;
  if (BitIsSet(v, 1)) return 3.3;
  if (BitIsSet(v, 2)) return 2.9;
  return 0.0;
}

std::string TProcessorInformation::ProcessorUpgradeStr() const {
  return std::string(DecodeProcessorUpgrade(RAWProcessorInformation.Byte(0x19)));
}

std::int32_t TCacheInformation::GetMaximumCacheSize() const { return CacheSize(RAWCacheInformation.Word(0x07)); }

std::int32_t TCacheInformation::GetInstalledCacheSize() const { return CacheSize(RAWCacheInformation.Word(0x09)); }

TErrorCorrectionType TCacheInformation::GetErrorCorrectionType() const {
  const std::uint8_t code = RAWCacheInformation.Byte(0x10);
  return code < 7 ? static_cast<TErrorCorrectionType>(code) : TErrorCorrectionType::ECUnknown;
}

TSystemCacheType TCacheInformation::GetSystemCacheType() const {
  const std::uint8_t code = RAWCacheInformation.Byte(0x11);
  return code < 6 ? static_cast<TSystemCacheType>(code) : TSystemCacheType::SCUnknown;
}

std::string TCacheInformation::AssociativityStr() const {
  return std::string(DecodeAssociativity(RAWCacheInformation.Byte(0x12)));
}

}  // namespace kr::smbios
