#include "smbios/SMBiosDeviceReaders.h"

#include "rtl/Exceptions.h"
#include "smbios/SMBiosDecoders.h"
#include "smbios/SMBiosUnitFunctions.h"

namespace kr::smbios {

std::string TPortConnectorInformation::GetConnectorType(std::uint8_t Connector) const {
  return std::string(DecodeConnectorType(Connector));
}

std::string TPortConnectorInformation::PortTypeStr() const {
  return std::string(DecodePortType(RAWPortConnectorInformation.Byte(0x08)));
}

std::string TSystemSlotInformation::GetSlotType() const {
  return std::string(DecodeSlotType(RAWSystemSlotInformation.Byte(0x05)));
}

std::string TSystemSlotInformation::GetSlotDataBusWidth() const {
  return std::string(DecodeSlotDataBusWidth(RAWSystemSlotInformation.Byte(0x06)));
}

std::string TSystemSlotInformation::GetCurrentUsage() const {
  return std::string(DecodeSlotUsage(RAWSystemSlotInformation.Byte(0x07)));
}

std::string TSystemSlotInformation::GetSlotLength() const {
  return std::string(DecodeSlotLength(RAWSystemSlotInformation.Byte(0x08)));
}

bool TOnBoardSystemInformation::Enabled() const { return BitIsSet(RAWOnBoardSystemInfo.Byte(0x04), 7); }

std::string TOnBoardSystemInformation::GetTypeDescription() const {
  return std::string(DecodeOnBoardDeviceType(BitField(RAWOnBoardSystemInfo.Byte(0x04), 6, 0)));
}

std::u16string TBuiltInPointingDeviceInformation::GetType() const {
  return WidenAscii(DecodePointingType(RAWBuiltInPointingDeviceInfo.Byte(0x04)));
}

std::u16string TBuiltInPointingDeviceInformation::GetInterface() const {
  return WidenAscii(DecodePointingInterface(RAWBuiltInPointingDeviceInfo.Byte(0x05)));
}

std::string TBatteryInformation::GetDeviceChemistry() const {
  return std::string(DecodeBatteryChemistry(RAWBatteryInfo.Byte(0x09)));
}

std::chrono::year_month_day TBatteryInformation::GetSBDSManufacturerDate() const {
  const std::uint16_t packed = RAWBatteryInfo.Word(0x12);
  const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(BitField(packed, 15, 9)) + 1980),
                                         std::chrono::month(BitField(packed, 8, 5)),
                                         std::chrono::day(BitField(packed, 4, 0))};
  if (!date.ok()) throw EConvertError("Invalid argument to date encode");
  return date;
}

}  // namespace kr::smbios
