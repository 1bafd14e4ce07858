// Port, slot, device, battery, probe and cooling structures.
#include <cstdio>

#include "Fields.h"
#include "rtl/Exceptions.h"

namespace kr::krsmbios::detail {

using namespace kr::smbios;

namespace {

// The battery's packed manufacture date as YYYY-MM-DD; no value when the word is no valid date.
TValue SBDSDate(const TBatteryInformation& aBattery) {
  try {
    const std::chrono::year_month_day d = aBattery.GetSBDSManufacturerDate();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return std::string(text);
  } catch (const EConvertError&) {
    return {};
  }
}

}  // namespace

bool DescribeDeviceSensorGroup(const TStructureAt& aAt, TFieldList& aOut) {
  const TSMBiosStructure& s = aAt.View;
  switch (s.Type()) {
    case 8: {
      const TPortConnectorInformation r(s);
      aOut.Ansi("InternalReferenceDesignatorStr", "Internal Reference Designator", r.InternalReferenceDesignatorStr())
          .Ansi("GetConnectorType(Internal)", "Internal Connector Type", r.GetConnectorType(s.Byte(0x05)))
          .Ansi("ExternalReferenceDesignatorStr", "External Reference Designator", r.ExternalReferenceDesignatorStr())
          .Ansi("GetConnectorType(External)", "External Connector Type", r.GetConnectorType(s.Byte(0x07)))
          .Ansi("PortTypeStr", "Port Type", r.PortTypeStr());
      return true;
    }
    case 9: {
      const TSystemSlotInformation r(s);
      aOut.Ansi("SlotDesignationStr", "Designation", r.SlotDesignationStr())
          .Ansi("GetSlotType", "Type", r.GetSlotType())
          .Ansi("GetSlotDataBusWidth", "Data Bus Width", r.GetSlotDataBusWidth())
          .Ansi("GetCurrentUsage", "Current Usage", r.GetCurrentUsage())
          .Ansi("GetSlotLength", "Length", r.GetSlotLength());
      return true;
    }
    case 10: {
      const TOnBoardSystemInformation r(s);
      aOut.Ansi("GetTypeDescription", "Type", r.GetTypeDescription())
          .Add("Enabled", "Enabled", r.Enabled())
          .Ansi("GetDescription", "Description", r.GetDescription());
      return true;
    }
    case 21: {
      const TBuiltInPointingDeviceInformation r(s);
      aOut.Wide("GetType", "Type", r.GetType()).Wide("GetInterface", "Interface", r.GetInterface());
      return true;
    }
    case 22: {
      const TBatteryInformation r(s);
      aOut.Ansi("GetLocationStr", "Location", r.GetLocationStr())
          .Ansi("GetManufacturerStr", "Manufacturer", r.GetManufacturerStr())
          .Ansi("GetManufacturerDateStr", "Manufacture Date", r.GetManufacturerDateStr())
          .Ansi("GetSerialNumberStr", "Serial Number", r.GetSerialNumberStr())
          .Ansi("GetDeviceNameStr", "Name", r.GetDeviceNameStr())
          .Ansi("GetDeviceChemistry", "Chemistry", r.GetDeviceChemistry())
          .Ansi("GetSBDSVersionNumberStr", "SBDS Version", r.GetSBDSVersionNumberStr())
          .Add("GetSBDSManufacturerDate", "SBDS Manufacture Date", SBDSDate(r))
          .Ansi("GetSBDSDeviceChemistryStr", "SBDS Chemistry", r.GetSBDSDeviceChemistryStr());
      return true;
    }
    case 26: {
      const TVoltageProbeInformation r(s);
      aOut.Ansi("GetDescriptionStr", "Description", r.GetDescriptionStr())
          .Ansi("GetLocation", "Location", r.GetLocation())
          .Ansi("GetStatus", "Status", r.GetStatus());
      return true;
    }
    case 27: {
      const TCoolingDeviceInformation r(s);
      aOut.Ansi("GetDescriptionStr", "Description", r.GetDescriptionStr())
          .Ansi("GetDeviceType", "Type", r.GetDeviceType())
          .Ansi("GetStatus", "Status", r.GetStatus());
      return true;
    }
    case 28: {
      const TTemperatureProbeInformation r(s);
      aOut.Ansi("GetDescriptionStr", "Description", r.GetDescriptionStr())
          .Ansi("GetLocation", "Location", r.GetLocation())
          .Ansi("GetStatus", "Status", r.GetStatus());
      return true;
    }
    case 29: {
      const TElectricalCurrentProbeInformation r(s);
      aOut.Ansi("GetDescriptionStr", "Description", r.GetDescriptionStr())
          .Ansi("GetLocation", "Location", r.GetLocation())
          .Ansi("GetStatus", "Status", r.GetStatus());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kr::krsmbios::detail
