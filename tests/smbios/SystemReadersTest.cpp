#include <gtest/gtest.h>


#include "SMBiosDecoderCases.h"
#include "SMBiosTableBuilder.h"
#include "platform/CodePage.h"
#include "smbios/uSMBIOS.h"

namespace kr::smbios {
namespace {

using test::TInjectedFirmwareTable;
using test::TStructure;
using test::TStructureStore;
using test::TTableBuilder;
using test::ExpectDecodes;

// The login road: Create(true), then SysInfo's serial number, byte for byte.
TEST(SMBiosSystemInformation, SerialNumberAsStored) {
  struct Case {
    const char* what;
    std::uint8_t serialByte;
    std::vector<std::string> strings;
    std::string expected;
  };
  const Case cases[] = {
      {"third string", 3, {"Maker", "Product", "SN-0042"}, "SN-0042"},
      {"no serial declared", 0, {"Maker", "Product", "SN-0042"}, ""},
      {"blanks kept", 1, {"        "}, "        "},
      {"placeholder kept", 1, {"To Be Filled By O.E.M."}, "To Be Filled By O.E.M."},
      {"8-bit bytes kept", 1, {"\xC4\x41"}, "\xC4\x41"},
      {"number beyond the set", 4, {"Maker", "Product", "SN"}, ""},
  };
  for (const Case& c : cases) {
    TTableBuilder b;
    b.Add(TStructure(0, 0x18).Byte(0x04, 1).Strings({"BIOS vendor"}))
        .Add(TStructure(1, 0x1B).Byte(0x04, 1).Byte(0x07, c.serialByte).Strings(c.strings))
        .EndOfTable();
    TInjectedFirmwareTable firmware(b.Bytes());
    const TSMBios s(true);
    EXPECT_EQ(s.SysInfo()->SerialNumberStr(), c.expected) << c.what;
    EXPECT_EQ(s.SysInfo()->ManufacturerStr(), c.strings[0]) << c.what;
  }
  EXPECT_EQ(platform::AnsiToUtf16("\xC4\x41"), u"\u00C4A");  // what the caller makes of the last bytes
}

TEST(SMBiosSystemInformation, AllStrings) {
  TStructureStore store;
  const auto sys = store.Read<TSystemInformation>(TStructure(1, 0x1B)
                                                      .Byte(0x04, 1).Byte(0x05, 2).Byte(0x06, 3).Byte(0x07, 4)
                                                      .Byte(0x19, 5).Byte(0x1A, 6)
                                                      .Strings({"M", "P", "V", "S", "SKU", "F"}));
  EXPECT_EQ(sys.ManufacturerStr() + sys.ProductNameStr() + sys.VersionStr() + sys.SerialNumberStr() +
                sys.SKUNumberStr() + sys.FamilyStr(),
            "MPVSSKUF");
}

TEST(SMBiosSystemInformation, FieldsBeyondAShortStructureReadZero) {
  // An SMBIOS 2.0 structure (length 08h) has no SKU or family; the bytes that follow in the table are
  // the string set and must not be taken for their string numbers.
  TStructureStore store;
  const auto sys = store.Read<TSystemInformation>(TStructure(1, 0x08).Byte(0x07, 1).Strings(
      {std::string(0x20, '\x01')}));
  EXPECT_EQ(sys.SerialNumberStr(), std::string(0x20, '\x01'));
  EXPECT_EQ(sys.SKUNumberStr(), "");
  EXPECT_EQ(sys.FamilyStr(), "");
  EXPECT_EQ(sys.RAWSystemInformation.Byte(0x19), 0);
}

TEST(SMBiosSystemInformation, TableWithoutSystemOrBiosStructureReadsEmpty) {
  TTableBuilder b;
  b.Add(TStructure(2, 0x0F).Byte(0x04, 1).Strings({"Board maker"})).EndOfTable();
  TInjectedFirmwareTable firmware(b.Bytes());
  const TSMBios s(true);
  ASSERT_NE(s.SysInfo(), nullptr);
  EXPECT_FALSE(s.SysInfo()->RAWSystemInformation.Assigned());
  EXPECT_EQ(s.SysInfo()->SerialNumberStr(), "");
  EXPECT_EQ(s.SysInfo()->FamilyStr(), "");
  EXPECT_EQ(s.BiosInfo()->VendorStr(), "");
  EXPECT_EQ(s.BiosInfo()->ReleaseDateStr(), "");
  EXPECT_EQ(s.BaseBoardInfo().at(0).ManufacturerStr(), "Board maker");
}

TEST(SMBiosStringReaders, BiosBoardEnclosureAndStringLists) {
  TStructureStore store;
  const auto bios = store.Read<TBiosInformation>(
      TStructure(0, 0x18).Byte(0x04, 1).Byte(0x05, 2).Byte(0x08, 3).Strings({"Vendor", "1.0", "01/02/2020"}));
  EXPECT_EQ(bios.VendorStr() + "|" + bios.VersionStr() + "|" + bios.ReleaseDateStr(), "Vendor|1.0|01/02/2020");

  const auto board = store.Read<TBaseBoardInformation>(TStructure(2, 0x0F)
                                                           .Byte(0x04, 1).Byte(0x05, 2).Byte(0x06, 3).Byte(0x07, 4)
                                                           .Byte(0x08, 5).Byte(0x0A, 6)
                                                           .Strings({"M", "P", "V", "S", "A", "L"}));
  EXPECT_EQ(board.ManufacturerStr() + board.ProductStr() + board.VersionStr() + board.SerialNumberStr() +
                board.AssetTagStr() + board.LocationinChassisStr(),
            "MPVSAL");

  const auto chassis = store.Read<TEnclosureInformation>(
      TStructure(3, 0x15).Byte(0x04, 1).Byte(0x06, 2).Byte(0x07, 3).Byte(0x08, 4).Strings({"M", "V", "S", "A"}));
  EXPECT_EQ(chassis.ManufacturerStr() + chassis.VersionStr() + chassis.SerialNumberStr() + chassis.AssetTagNumberStr(),
            "MVSA");

  const auto oem = store.Read<TOEMStringsInformation>(TStructure(11, 0x05).Byte(0x04, 2).Strings({"one", "two"}));
  EXPECT_EQ(oem.GetOEMString(0), "");
  EXPECT_EQ(oem.GetOEMString(-1), "");
  EXPECT_EQ(oem.GetOEMString(2), "two");
  EXPECT_EQ(oem.GetOEMString(3), "");  // beyond the set
  const auto conf = store.Read<TSystemConfInformation>(TStructure(12, 0x05).Byte(0x04, 1).Strings({"jumper"}));
  EXPECT_EQ(conf.GetConfString(1), "jumper");
  const auto lang = store.Read<TBIOSLanguageInformation>(
      TStructure(13, 0x16).Byte(0x04, 2).Byte(0x15, 2).Strings({"en|US|iso8859-1", "fr|FR|iso8859-1"}));
  EXPECT_EQ(lang.GetLanguageString(1), "en|US|iso8859-1");
  EXPECT_EQ(lang.GetCurrentLanguageStr(), "fr|FR|iso8859-1");
  const auto group = store.Read<TGroupAssociationsInformation>(TStructure(14, 0x08).Byte(0x04, 1).Strings({"Group"}));
  EXPECT_EQ(group.GetGroupName(), "Group");
}

// Decoders: code in, text out, through the reader that reads the byte.
std::uint8_t B(std::uint32_t v) { return static_cast<std::uint8_t>(v); }

TEST(SMBiosDecoders, SystemAndChassis) {
  TStructureStore store;
  ExpectDecodes<std::string>("chassis type", [&](std::uint32_t v) {
    return store.Read<TEnclosureInformation>(TStructure(3, 0x15).Byte(0x05, B(v))).TypeStr();
  }, {{0x01, "Other"}, {0x09, "LapTop"}, {0x89, "LapTop"}, {0x10, "Lunc Box"}, {0x1D, "Blade Enclosure"},
      {0x9D, "Blade Enclosure"}, {0x00, "Unknown"}, {0x02, "Unknown"}, {0x1E, "Unknown"}, {0xFF, "Unknown"}});
  ExpectDecodes<std::string>("boot-up state", [&](std::uint32_t v) {
    return store.Read<TEnclosureInformation>(TStructure(3, 0x15).Byte(0x09, B(v))).BootUpStateStr();
  }, {{0x01, "Other"}, {0x03, "Safe"}, {0x06, "Non-recoverable"}, {0x02, "Unknown"}, {0x07, "Unknown"}});
  ExpectDecodes<std::string>("power supply state", [&](std::uint32_t v) {
    return store.Read<TEnclosureInformation>(TStructure(3, 0x15).Byte(0x0A, B(v))).PowerSupplyStateStr();
  }, {{0x04, "Warning"}, {0x05, "Critical"}, {0x00, "Unknown"}});
  ExpectDecodes<std::string>("board type", [&](std::uint32_t v) {
    return store.Read<TBaseBoardInformation>(TStructure(2, 0x0F).Byte(0x0D, B(v))).BoardTypeStr();
  }, {{0x01, "Unknown"}, {0x02, "Other"}, {0x0A, "Motherboard (includes processor, memory, and I/O)"},
      {0x0D, "Interconnect Board"}, {0x0E, "Unknown"}});
  // A short structure has no board type byte: the fallback, not the next byte in the table.
  EXPECT_EQ(store.Read<TBaseBoardInformation>(TStructure(2, 0x08).Strings({std::string(8, '\x0A')})).BoardTypeStr(), "Unknown");
}

}  // namespace
}  // namespace kr::smbios
