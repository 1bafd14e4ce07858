// Where the table comes from and where it goes: the firmware, table files, searched dumps, --save; and the
// failures on the way.
#include "KrsmbiosFixture.h"
#include "rtl/Exceptions.h"

namespace kr::krsmbios::test {
namespace {

using smbios::test::TInjectedFirmwareTable;

// A checksummed 31-byte SMBIOS 2.x entry point for a table of aLength bytes, version 2.7.
std::vector<std::uint8_t> EntryPoint(std::uint16_t aLength) {
  std::vector<std::uint8_t> ep(31, 0);
  std::copy_n("_SM_", 4, ep.begin());
  ep[0x05] = 0x1F;
  ep[0x06] = 2;
  ep[0x07] = 7;
  std::copy_n("_DMI_", 5, ep.begin() + 0x10);
  ep[0x16] = static_cast<std::uint8_t>(aLength);
  ep[0x17] = static_cast<std::uint8_t>(aLength >> 8);
  std::uint8_t sum = 0;
  for (std::uint8_t b : ep) sum = static_cast<std::uint8_t>(sum + b);
  ep[0x04] = static_cast<std::uint8_t>(-sum);
  return ep;
}

TEST_F(KrsmbiosTest, ReadsTheFirmwareTableByDefault) {
  TInjectedFirmwareTable firmware(SampleTable(), 3, 2);
  const TRun r = Run({"-s", "system-serial-number"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "SN-42\n");
  EXPECT_EQ(firmware.Requests().size(), 1u);
}

TEST_F(KrsmbiosTest, SavedFirmwareTableReadsBackTheSame) {
  const std::vector<std::uint8_t> table = SampleTable();
  std::string fromFirmware;
  {
    TInjectedFirmwareTable firmware(table, 2, 7);
    fromFirmware = Run({"--json"}).Out;
    const TRun save = Run({"--save", Path("saved.bin")});
    ASSERT_EQ(save.Code, 0) << save.Err;
  }
  EXPECT_EQ(ReadBytes("saved.bin").size(), 8 + table.size());
  const TRun back = Run({"--from-file", Path("saved.bin"), "--json"});
  ASSERT_EQ(back.Code, 0) << back.Err;
  EXPECT_EQ(back.Out, fromFirmware);
}

TEST_F(KrsmbiosTest, SaveKeepsAnExistingFileUnlessForced) {
  const std::string source = WriteTableFile("source.bin", SampleTable());
  WriteBytes("taken.bin", {1, 2, 3});

  const TRun kept = Run({"--from-file", source, "--save", Path("taken.bin")});
  EXPECT_EQ(kept.Code, 1);
  EXPECT_NE(kept.Err.find("exists"), std::string::npos) << kept.Err;
  EXPECT_EQ(ReadBytes("taken.bin"), (std::vector<std::uint8_t>{1, 2, 3}));

  const TRun forced = Run({"--from-file", source, "--save", Path("taken.bin"), "--force"});
  EXPECT_EQ(forced.Code, 0) << forced.Err;
  EXPECT_EQ(ReadBytes("taken.bin"), ReadBytes("source.bin"));
}

TEST_F(KrsmbiosTest, SaveDoesNotWriteThroughADanglingLink) {
  std::error_code ec;
  fs::create_symlink(FDir / "elsewhere.bin", FDir / "link.bin", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  const TRun r = Run({"--from-file", WriteTableFile("t.bin", SampleTable()), "--save", Path("link.bin")});
  EXPECT_EQ(r.Code, 1);
  EXPECT_FALSE(fs::exists(FDir / "elsewhere.bin"));
}

TEST_F(KrsmbiosTest, FindInTakesTheTableBehindTheEntryPoint) {
  const std::vector<std::uint8_t> table = SampleTable();
  std::vector<std::uint8_t> dump(48, 0xAA);  // the anchor sits at the third 16-byte step
  const std::vector<std::uint8_t> ep = EntryPoint(static_cast<std::uint16_t>(table.size()));
  dump.insert(dump.end(), ep.begin(), ep.end());
  dump.insert(dump.end(), table.begin(), table.end());
  WriteBytes("dump.bin", dump);

  const TRun serial = Run({"--find-in", Path("dump.bin"), "-s", "system-serial-number"});
  EXPECT_EQ(serial.Code, 0) << serial.Err;
  EXPECT_EQ(serial.Out, "SN-42\n");
  const TRun text = Run({"--find-in", Path("dump.bin")});
  EXPECT_NE(text.Out.find("SMBIOS 2.7 present."), std::string::npos) << text.Out;
}

TEST_F(KrsmbiosTest, FindInWithoutEntryPointFails) {
  WriteBytes("dump.bin", std::vector<std::uint8_t>(256, 0x5F));
  const TRun r = Run({"--find-in", Path("dump.bin")});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("SMBIOS information not found in file " + Path("dump.bin")), std::string::npos) << r.Err;
  EXPECT_EQ(r.Out, "");
}

TEST_F(KrsmbiosTest, MachineWithoutTableSaysWhy) {
  platform::TFirmwareTable none;  // Found false
  TInjectedFirmwareTable firmware(none);
  const TRun r = Run({});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("no SMBIOS table found on this machine"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("needs root"), std::string::npos) << r.Err;
}

TEST_F(KrsmbiosTest, UnreadableFirmwareTableSaysWhy) {
  const platform::TFirmwareTableSource previous = platform::SetFirmwareTableSource(
      [](const platform::TFirmwareTableRequest&) -> platform::TFirmwareTable {
        throw EOSError("Cannot read the SMBIOS table DMI: Permission denied", 13);
      });
  const TRun r = Run({"-s", "system-serial-number"});
  platform::SetFirmwareTableSource(previous);
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("Permission denied"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("needs root"), std::string::npos) << r.Err;
}

struct TErrorCase {
  std::vector<std::string> Args;
  int Code;
  const char* Message;
};
void PrintTo(const TErrorCase& aCase, std::ostream* aOut) {
  for (const std::string& a : aCase.Args) *aOut << a << ' ';
}

class ErrorTest : public KrsmbiosTest, public ::testing::WithParamInterface<TErrorCase> {};

TEST_P(ErrorTest, FailsWithCodeAndMessage) {
  // "@" stands for a table file of the sample, written for the case.
  std::vector<std::string> args = GetParam().Args;
  for (std::string& a : args)
    if (a == "@") a = WriteTableFile("t.bin", SampleTable());
    else if (a == "@missing") a = Path("missing.bin");
  const TRun r = Run(args);
  EXPECT_EQ(r.Code, GetParam().Code);
  EXPECT_NE(r.Err.find(GetParam().Message), std::string::npos) << r.Err;
  EXPECT_EQ(r.Out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorTest,
    ::testing::Values(TErrorCase{{"--from-file", "@missing"}, 1, "cannot read table file"},
                      TErrorCase{{"--from-file", "@", "-s", "system-colour"}, 2, "unknown keyword 'system-colour'"},
                      TErrorCase{{"--frobnicate"}, 2, "unknown option --frobnicate"},
                      TErrorCase{{"--json=yes"}, 2, "unknown option --json=yes"},
                      TErrorCase{{"--from-file"}, 2, "needs a value"},
                      TErrorCase{{"-t", "256"}, 2, "invalid type '256'"},
                      TErrorCase{{"-t", "1,,2"}, 2, "invalid type ''"},
                      TErrorCase{{"-t", "memory,ram"}, 2, "invalid type 'ram'"},
                      TErrorCase{{"--from-file", "@", "--find-in", "@"}, 2, "one at a time"},
                      TErrorCase{{"-s", "bios-vendor", "--json"}, 2, "-s goes alone"},
                      TErrorCase{{"--save", "x.bin", "-t", "1"}, 2, "--save goes alone"},
                      TErrorCase{{"--force"}, 2, "--force goes with --save"},
                      // The sample's system structure declares no version string.
                      TErrorCase{{"--from-file", "@", "-s", "system-version"}, 1, "no value for system-version"}));

TEST_F(KrsmbiosTest, TruncatedTableFileFails) {
  const std::string file = WriteTableFile("t.bin", SampleTable());
  std::vector<std::uint8_t> bytes = ReadBytes("t.bin");
  bytes.resize(bytes.size() - 5);
  WriteBytes("t.bin", bytes);
  const TRun r = Run({"--from-file", file});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("cannot read table file " + file), std::string::npos) << r.Err;
}

}  // namespace
}  // namespace kr::krsmbios::test
