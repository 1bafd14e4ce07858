#include "smbios/SMBiosMemoryReaders.h"

#include "smbios/SMBiosDecoders.h"
#include "smbios/SMBiosUnitFunctions.h"

namespace kr::smbios {

std::string TPhysicalMemoryArrayInformation::GetLocationStr() const {
  return std::string(DecodeArrayLocation(RAWPhysicalMemoryArrayInformation.Byte(0x04)));
}

std::string TPhysicalMemoryArrayInformation::GetUseStr() const {
  return std::string(DecodeArrayUse(RAWPhysicalMemoryArrayInformation.Byte(0x05)));
}

std::string TPhysicalMemoryArrayInformation::GetErrorCorrectionStr() const {
  return std::string(DecodeArrayErrorCorrection(RAWPhysicalMemoryArrayInformation.Byte(0x06)));
}

std::uint32_t TMemoryDeviceInformation::GetSize() const {
  const std::uint16_t size = RAWMemoryDeviceInfo.Word(0x0C);
  if (size == 0) return 0;                                  // no device installed
  if (size == 0x7FFF) return RAWMemoryDeviceInfo.DWord(0x1C);  // the extended size holds it
  if (BitIsSet(size, 15)) return WithBit(size, 15, false) / 1024;  // kilobytes
  return size;
}

std::string TMemoryDeviceInformation::GetFormFactor() const {
  return std::string(DecodeFormFactor(RAWMemoryDeviceInfo.Byte(0x0E)));
}

std::string TMemoryDeviceInformation::GetMemoryTypeStr() const {
  return std::string(DecodeMemoryType(RAWMemoryDeviceInfo.Byte(0x12)));
}

std::u16string TMemoryControllerInformation::GetErrorDetectingMethodDescr() const {
  return WidenAscii(DecodeErrorDetecting(RAWMemoryControllerInformation.Byte(0x04)));
}

std::u16string TMemoryControllerInformation::GetSupportedInterleaveDescr() const {
  return WidenAscii(DecodeInterleave(RAWMemoryControllerInformation.Byte(0x06)));
}

std::u16string TMemoryControllerInformation::GetCurrentInterleaveDescr() const {
  return WidenAscii(DecodeInterleave(RAWMemoryControllerInformation.Byte(0x07)));
}

}  // namespace kr::smbios
