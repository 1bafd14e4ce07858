#include "smbios/SMBiosSystemReaders.h"

#include "smbios/SMBiosDecoders.h"
#include "smbios/SMBiosUnitFunctions.h"

namespace kr::smbios {

std::string TBaseBoardInformation::BoardTypeStr() const {
  return std::string(DecodeBoardType(RAWBaseBoardInformation.Byte(0x0D)));
}

std::string TEnclosureInformation::TypeStr() const {
  std::uint32_t type = RAWEnclosureInformation.Byte(0x05);
  if (BitIsSet(type, 7)) type = WithBit(type, 7, false);  // the chassis lock flag is not part of the type
  return std::string(DecodeEnclosureType(type));
}

std::string TEnclosureInformation::BootUpStateStr() const {
  return std::string(DecodeEnclosureState(RAWEnclosureInformation.Byte(0x09)));
}

std::string TEnclosureInformation::PowerSupplyStateStr() const {
  return std::string(DecodeEnclosureState(RAWEnclosureInformation.Byte(0x0A)));
}

}  // namespace kr::smbios
