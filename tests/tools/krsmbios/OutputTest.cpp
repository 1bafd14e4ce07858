// What the tool prints for a table: -s values, the readable blocks, JSON, and the -t selection.
#include <nlohmann/json.hpp>

#include "KrsmbiosFixture.h"
#include "SystemUuid.h"

namespace kr::krsmbios::test {
namespace {

using nlohmann::json;

struct TKeywordCase {
  const char* Keyword;
  const char* Expected;
};
void PrintTo(const TKeywordCase& aCase, std::ostream* aOut) { *aOut << aCase.Keyword; }

class KeywordTest : public KrsmbiosTest, public ::testing::WithParamInterface<TKeywordCase> {};

TEST_P(KeywordTest, PrintsJustTheValue) {
  const std::string file = WriteTableFile("t.bin", SampleTable());
  const TRun r = Run({"--from-file", file, "-s", GetParam().Keyword});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, std::string(GetParam().Expected) + "\n");
  EXPECT_EQ(r.Err, "");
}

INSTANTIATE_TEST_SUITE_P(Sample, KeywordTest,
                         ::testing::Values(TKeywordCase{"system-serial-number", "SN-42"},
                                           TKeywordCase{"system-manufacturer", "Acme"},
                                           TKeywordCase{"system-product-name", "Box 1"},
                                           TKeywordCase{"system-uuid", "33221100-5544-7766-8899-AABBCCDDEEFF"},
                                           TKeywordCase{"bios-vendor", "Acme BIOS"},
                                           TKeywordCase{"bios-release-date", "01/02/2020"},
                                           TKeywordCase{"baseboard-product-name", "Board X"},
                                           TKeywordCase{"chassis-type", "LapTop"},
                                           TKeywordCase{"chassis-serial-number", "CH-7"},
                                           TKeywordCase{"processor-manufacturer", "Intel"},
                                           TKeywordCase{"processor-version", "Core 9"}));

TEST_F(KrsmbiosTest, KeywordValuesOfEveryStructureAreConvertedFromTheCodePage) {
  TTableBuilder b;
  // C4h 41h is no UTF-8: the code page reads it as A-umlaut, A.
  b.Add(TStructure(1, 0x1B, 1).Byte(0x07, 1).Strings({"\xC4\x41"}))
      .Add(TStructure(4, 0x2A, 0x40).Byte(0x10, 1).Strings({"CPU one"}))
      .Add(TStructure(4, 0x2A, 0x41).Byte(0x10, 1).Strings({"CPU two"}))
      .EndOfTable();
  const std::string file = WriteTableFile("t.bin", b.Bytes());
  EXPECT_EQ(Run({"--from-file", file, "-s", "system-serial-number"}).Out, "\xC3\x84" "A\n");
  EXPECT_EQ(Run({"--from-file", file, "-s", "processor-version"}).Out, "CPU one\nCPU two\n");
}

TEST(SystemUuidText, ByteOrderFollowsTheVersionAndPlaceholdersAreNamed) {
  smbios::test::TStructureStore store;
  TStructure system(1, 0x1B, 1);
  for (std::uint8_t i = 0; i < 16; ++i) system.Byte(0x08 + i, i);
  const smbios::TSMBiosStructure view = store.View(system);
  EXPECT_EQ(SystemUuidText(view, 2, 6), "03020100-0504-0706-0809-0A0B0C0D0E0F");
  EXPECT_EQ(SystemUuidText(view, 2, 5), "00010203-0405-0607-0809-0A0B0C0D0E0F");

  TStructure unset(1, 0x1B, 1);
  EXPECT_EQ(SystemUuidText(store.View(unset), 3, 0), "Not Settable");
  for (std::uint8_t i = 0; i < 16; ++i) unset.Byte(0x08 + i, 0xFF);
  EXPECT_EQ(SystemUuidText(store.View(unset), 3, 0), "Not Present");
  // A 2.0 structure ends before the UUID.
  EXPECT_EQ(SystemUuidText(store.View(TStructure(1, 0x08, 1)), 2, 0), std::nullopt);
}

TEST_F(KrsmbiosTest, ReadableOutputHasTheHeaderAndOneBlockPerStructure) {
  const std::vector<std::uint8_t> table = SampleTable();
  const TRun r = Run({"--from-file", WriteTableFile("t.bin", table)});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_TRUE(r.Out.starts_with("# krsmbios\nSMBIOS 3.4 present.\n9 structures occupying " +
                                std::to_string(table.size()) + " bytes.\n"))
      << r.Out;
  EXPECT_NE(r.Out.find("Handle 0x0001, DMI type 1, 27 bytes\nSystem Information\n\tManufacturer: Acme\n"),
            std::string::npos);
  EXPECT_NE(r.Out.find("\tSerial Number: SN-42\n"), std::string::npos);
  EXPECT_NE(r.Out.find("\tVoltage: 1.2 V\n"), std::string::npos);
  EXPECT_NE(r.Out.find("\tL1 Cache Handle: 0x0070\n\tL2 Cache Handle: Not Provided\n"), std::string::npos);
  EXPECT_NE(r.Out.find("\tStrings:\n\t\t1: one\n\t\t2: two\n"), std::string::npos);
  EXPECT_NE(r.Out.find("Handle 0x0060, DMI type 15, 20 bytes\nSystem Event Log\n\tNot decoded\n"),
            std::string::npos);
}

TEST_F(KrsmbiosTest, JsonHasVersionStructureListAndAccessorsByName) {
  const TTableBuilder builder = SampleBuilder();
  const TRun r = Run({"--from-file", WriteTableFile("t.bin", builder.Bytes(), 2, 8), "--json"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const json doc = json::parse(r.Out);
  EXPECT_EQ(doc["version"], "2.8");
  EXPECT_EQ(doc["smbios"]["major"], 2);
  EXPECT_EQ(doc["tableLength"], builder.Bytes().size());

  const json& list = doc["structures"];
  ASSERT_EQ(list.size(), 9u);
  const std::vector<int> types = {0, 1, 2, 3, 4, 7, 11, 15, 127};
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i]["type"], types[i]);
    EXPECT_EQ(list[i]["offset"], builder.Offset(i));
  }
  EXPECT_EQ(list[1]["handle"], 1);
  EXPECT_EQ(list[1]["fields"]["SerialNumberStr"], "SN-42");
  EXPECT_EQ(list[1]["fields"]["VersionStr"], "");
  EXPECT_EQ(list[3]["fields"]["TypeStr"], "LapTop");
  EXPECT_EQ(list[4]["fields"]["L1Chache"], 0x70);
  EXPECT_TRUE(list[4]["fields"]["L2Chache"].is_null());
  EXPECT_DOUBLE_EQ(list[4]["fields"]["GetProcessorVoltaje"].get<double>(), 1.2);
  EXPECT_EQ(list[5]["fields"]["GetMaximumCacheSize"], 32);
  EXPECT_EQ(list[6]["fields"]["GetOEMString"], json({"one", "two"}));
  EXPECT_FALSE(list[7].contains("fields"));  // no reader for type 15
}

TEST_F(KrsmbiosTest, JsonLinksMemoryDevicesToTheirArray) {
  TTableBuilder b;
  b.Add(TStructure(16, 0x17, 0x0020).Byte(0x04, 3))
      .Add(TStructure(17, 0x28, 0x0021).Word(0x04, 0x0020).Word(0x0C, 8192).Byte(0x10, 1).Strings({"DIMM 0"}))
      .Add(TStructure(17, 0x28, 0x0022).Word(0x04, 0x0099))  // no array bears that handle
      .EndOfTable();
  const TRun r = Run({"--from-file", WriteTableFile("t.bin", b.Bytes()), "--json", "-t", "17"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const json list = json::parse(r.Out)["structures"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["fields"]["PhysicalMemoryArray"], 0x20);
  EXPECT_EQ(list[0]["fields"]["GetSize"], 8192);
  EXPECT_EQ(list[0]["fields"]["GetDeviceLocatorStr"], "DIMM 0");
  EXPECT_TRUE(list[1]["fields"]["PhysicalMemoryArray"].is_null());
}

TEST_F(KrsmbiosTest, TypeSelectionFiltersBothOutputs) {
  const std::string file = WriteTableFile("t.bin", SampleTable());

  const TRun text = Run({"--from-file", file, "-t", "processor", "-t", "7,0x0b"});
  ASSERT_EQ(text.Code, 0) << text.Err;
  EXPECT_NE(text.Out.find("DMI type 4,"), std::string::npos);
  EXPECT_NE(text.Out.find("DMI type 7,"), std::string::npos);
  EXPECT_NE(text.Out.find("DMI type 11,"), std::string::npos);
  EXPECT_EQ(text.Out.find("DMI type 1,"), std::string::npos);
  EXPECT_EQ(text.Out.find("DMI type 127,"), std::string::npos);

  const TRun bios = Run({"--from-file", file, "--json", "--type=bios"});  // 0 and 13
  ASSERT_EQ(bios.Code, 0) << bios.Err;
  const json list = json::parse(bios.Out)["structures"];
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["type"], 0);
}

}  // namespace
}  // namespace kr::krsmbios::test
