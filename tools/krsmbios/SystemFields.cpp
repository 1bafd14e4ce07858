// Firmware, system, board and chassis structures, and the string-list structures.
#include "Fields.h"
#include "SystemUuid.h"

namespace kr::krsmbios::detail {

using namespace kr::smbios;

bool DescribeSystemGroup(const TStructureAt& aAt, TFieldList& aOut) {
  const TSMBiosStructure& s = aAt.View;
  switch (s.Type()) {
    case 0: {
      const TBiosInformation r(s);
      aOut.Ansi("VendorStr", "Vendor", r.VendorStr())
          .Ansi("VersionStr", "Version", r.VersionStr())
          .Ansi("ReleaseDateStr", "Release Date", r.ReleaseDateStr());
      return true;
    }
    case 1: {
      const TSystemInformation r(s);
      const TRawSMBIOSData raw = aAt.Bios.RawSMBIOSData();
      const std::optional<std::string> uuid = SystemUuidText(s, raw.SMBIOSMajorVersion, raw.SMBIOSMinorVersion);
      aOut.Ansi("ManufacturerStr", "Manufacturer", r.ManufacturerStr())
          .Ansi("ProductNameStr", "Product Name", r.ProductNameStr())
          .Ansi("VersionStr", "Version", r.VersionStr())
          .Ansi("SerialNumberStr", "Serial Number", r.SerialNumberStr())
          .Add("UUID", "UUID", uuid ? TValue(*uuid) : TValue())
          .Ansi("SKUNumberStr", "SKU Number", r.SKUNumberStr())
          .Ansi("FamilyStr", "Family", r.FamilyStr());
      return true;
    }
    case 2: {
      const TBaseBoardInformation r(s);
      aOut.Ansi("BoardTypeStr", "Type", r.BoardTypeStr())
          .Ansi("ManufacturerStr", "Manufacturer", r.ManufacturerStr())
          .Ansi("ProductStr", "Product Name", r.ProductStr())
          .Ansi("VersionStr", "Version", r.VersionStr())
          .Ansi("SerialNumberStr", "Serial Number", r.SerialNumberStr())
          .Ansi("AssetTagStr", "Asset Tag", r.AssetTagStr())
          .Ansi("LocationinChassisStr", "Location In Chassis", r.LocationinChassisStr());
      return true;
    }
    case 3: {
      const TEnclosureInformation r(s);
      aOut.Ansi("ManufacturerStr", "Manufacturer", r.ManufacturerStr())
          .Ansi("VersionStr", "Version", r.VersionStr())
          .Ansi("SerialNumberStr", "Serial Number", r.SerialNumberStr())
          .Ansi("AssetTagNumberStr", "Asset Tag", r.AssetTagNumberStr())
          .Ansi("TypeStr", "Type", r.TypeStr())
          .Ansi("BootUpStateStr", "Boot-up State", r.BootUpStateStr())
          .Ansi("PowerSupplyStateStr", "Power Supply State", r.PowerSupplyStateStr());
      return true;
    }
    case 11: {
      const TOEMStringsInformation r(s);
      aOut.StringList("GetOEMString", "Strings", s.Byte(0x04), [&](int i) { return r.GetOEMString(i); });
      return true;
    }
    case 12: {
      const TSystemConfInformation r(s);
      aOut.StringList("GetConfString", "Options", s.Byte(0x04), [&](int i) { return r.GetConfString(i); });
      return true;
    }
    case 13: {
      const TBIOSLanguageInformation r(s);
      aOut.StringList("GetLanguageString", "Installable Languages", s.Byte(0x04),
                      [&](int i) { return r.GetLanguageString(i); })
          .Ansi("GetCurrentLanguageStr", "Currently Installed Language", r.GetCurrentLanguageStr());
      return true;
    }
    case 14: {
      const TGroupAssociationsInformation r(s);
      aOut.Ansi("GetGroupName", "Name", r.GetGroupName());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kr::krsmbios::detail
