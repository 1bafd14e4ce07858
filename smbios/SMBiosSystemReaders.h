// Readers of the firmware, system, board and chassis structures and of the string-list structures.
// A reader reads one structure in place through its RAW... view and owns nothing; it is valid while the
// TSMBios that built it keeps its table. A reader with an empty view reads 0 everywhere: its strings are
// empty and its decoders give their fallback texts.
#pragma once

#include <cstdint>
#include <string>

#include "smbios/SMBiosStructure.h"

namespace kr::smbios {

// Type 0.
class TBiosInformation {
 public:
  TSMBiosStructure RAWBiosInformation;

  TBiosInformation() = default;
  explicit TBiosInformation(TSMBiosStructure aStructure) : RAWBiosInformation(aStructure) {}

  std::string VendorStr() const { return RAWBiosInformation.StringAt(0x04); }
  std::string VersionStr() const { return RAWBiosInformation.StringAt(0x05); }
  // The stored text; not parsed.
  std::string ReleaseDateStr() const { return RAWBiosInformation.StringAt(0x08); }
};

// Type 1. The UUID (08h..17h) and the wake-up type (18h) are read through the view.
class TSystemInformation {
 public:
  TSMBiosStructure RAWSystemInformation;

  TSystemInformation() = default;
  explicit TSystemInformation(TSMBiosStructure aStructure) : RAWSystemInformation(aStructure) {}

  std::string ManufacturerStr() const { return RAWSystemInformation.StringAt(0x04); }
  std::string ProductNameStr() const { return RAWSystemInformation.StringAt(0x05); }
  std::string VersionStr() const { return RAWSystemInformation.StringAt(0x06); }
  // Exactly as the firmware stores it (ANSI code page bytes): no trimming, no placeholder check, no case
  // change. Empty when the firmware declares no serial number.
  std::string SerialNumberStr() const { return RAWSystemInformation.StringAt(0x07); }
  std::string SKUNumberStr() const { return RAWSystemInformation.StringAt(0x19); }
  std::string FamilyStr() const { return RAWSystemInformation.StringAt(0x1A); }
};

// Type 2.
class TBaseBoardInformation {
 public:
  TSMBiosStructure RAWBaseBoardInformation;

  TBaseBoardInformation() = default;
  explicit TBaseBoardInformation(TSMBiosStructure aStructure) : RAWBaseBoardInformation(aStructure) {}

  std::string BoardTypeStr() const;  // byte 0Dh
  std::string ManufacturerStr() const { return RAWBaseBoardInformation.StringAt(0x04); }
  std::string ProductStr() const { return RAWBaseBoardInformation.StringAt(0x05); }
  std::string VersionStr() const { return RAWBaseBoardInformation.StringAt(0x06); }
  std::string SerialNumberStr() const { return RAWBaseBoardInformation.StringAt(0x07); }
  std::string AssetTagStr() const { return RAWBaseBoardInformation.StringAt(0x08); }
  std::string LocationinChassisStr() const { return RAWBaseBoardInformation.StringAt(0x0A); }
};

// Type 3. Thermal state (0Bh) and security status (0Ch) are read through the view.
class TEnclosureInformation {
 public:
  TSMBiosStructure RAWEnclosureInformation;

  TEnclosureInformation() = default;
  explicit TEnclosureInformation(TSMBiosStructure aStructure) : RAWEnclosureInformation(aStructure) {}

  std::string ManufacturerStr() const { return RAWEnclosureInformation.StringAt(0x04); }
  std::string VersionStr() const { return RAWEnclosureInformation.StringAt(0x06); }
  std::string SerialNumberStr() const { return RAWEnclosureInformation.StringAt(0x07); }
  std::string AssetTagNumberStr() const { return RAWEnclosureInformation.StringAt(0x08); }
  std::string TypeStr() const;              // byte 05h without the chassis lock bit
  std::string BootUpStateStr() const;       // byte 09h
  std::string PowerSupplyStateStr() const;  // byte 0Ah
};

// Type 11. The string count (04h) is read through the view.
class TOEMStringsInformation {
 public:
  TSMBiosStructure RAWOEMStringsInformation;

  TOEMStringsInformation() = default;
  explicit TOEMStringsInformation(TSMBiosStructure aStructure) : RAWOEMStringsInformation(aStructure) {}

  // The index-th string; empty for 0 or below and beyond the last string.
  std::string GetOEMString(int index) const { return RAWOEMStringsInformation.String(index); }
};

// Type 12.
class TSystemConfInformation {
 public:
  TSMBiosStructure RAWSystemConfInformation;

  TSystemConfInformation() = default;
  explicit TSystemConfInformation(TSMBiosStructure aStructure) : RAWSystemConfInformation(aStructure) {}

  std::string GetConfString(int index) const { return RAWSystemConfInformation.String(index); }
};

// Type 13.
class TBIOSLanguageInformation {
 public:
  TSMBiosStructure RAWBIOSLanguageInformation;

  TBIOSLanguageInformation() = default;
  explicit TBIOSLanguageInformation(TSMBiosStructure aStructure) : RAWBIOSLanguageInformation(aStructure) {}

  std::string GetLanguageString(int index) const { return RAWBIOSLanguageInformation.String(index); }
  std::string GetCurrentLanguageStr() const { return RAWBIOSLanguageInformation.StringAt(0x15); }
};

// Type 14. The group's items are read through the view.
class TGroupAssociationsInformation {
 public:
  TSMBiosStructure RAWGroupAssociationsInformation;

  TGroupAssociationsInformation() = default;
  explicit TGroupAssociationsInformation(TSMBiosStructure aStructure)
      : RAWGroupAssociationsInformation(aStructure) {}

  std::string GetGroupName() const { return RAWGroupAssociationsInformation.StringAt(0x04); }
};

}  // namespace kr::smbios
