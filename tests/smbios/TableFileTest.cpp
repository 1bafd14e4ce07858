#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "SMBiosTableBuilder.h"
#include "rtl/Exceptions.h"
#include "smbios/uSMBIOS.h"

namespace kr::smbios {
namespace {

using test::TInjectedFirmwareTable;
using test::TStructure;
using test::TTableBuilder;
namespace fs = std::filesystem;

class SMBiosTableFile : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() /
           ("kr_smbios_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  std::u16string Path(const char* aName) const { return (FDir / aName).u16string(); }
  void Write(const char* aName, const std::vector<std::uint8_t>& aBytes) const {
    std::ofstream(FDir / aName, std::ios::binary).write(reinterpret_cast<const char*>(aBytes.data()),
                                                        static_cast<std::streamsize>(aBytes.size()));
  }
  std::vector<std::uint8_t> Read(const char* aName) const {
    std::ifstream in(FDir / aName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  static std::vector<std::uint8_t> SampleTable(const char* aSerial) {
    TTableBuilder b;
    b.Add(TStructure(0, 0x18).Byte(0x04, 1).Strings({"Vendor"}))
        .Add(TStructure(1, 0x1B).Byte(0x07, 1).Strings({aSerial}))
        .Add(TStructure(4, 0x2A, 0x40).Word(0x1A, 0x70))
        .Add(TStructure(7, 0x13, 0x70).Byte(0x04, 1).Strings({"L1"}))
        .EndOfTable();
    return b.Bytes();
  }

  // A 31-byte SMBIOS 2.x entry point for a table of aLength bytes, checksummed unless told otherwise.
  static std::vector<std::uint8_t> EntryPoint(std::uint16_t aLength, bool aValidChecksum = true) {
    std::vector<std::uint8_t> ep(31, 0);
    std::copy_n("_SM_", 4, ep.begin());
    ep[0x05] = 0x1F;
    ep[0x06] = 2;
    ep[0x07] = 8;
    ep[0x0A] = 0x5A;
    std::copy_n("_DMI_", 5, ep.begin() + 0x10);
    ep[0x16] = static_cast<std::uint8_t>(aLength);
    ep[0x17] = static_cast<std::uint8_t>(aLength >> 8);
    std::uint8_t sum = 0;
    for (std::uint8_t b : ep) sum = static_cast<std::uint8_t>(sum + b);
    ep[0x04] = static_cast<std::uint8_t>(-sum + (aValidChecksum ? 0 : 1));
    return ep;
  }

  static std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> aParts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : aParts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }

  fs::path FDir;
};

TEST_F(SMBiosTableFile, SaveThenCreateRoundTrips) {
  const std::vector<std::uint8_t> table = SampleTable("SN-1");
  TInjectedFirmwareTable firmware(table, 2, 7, 1);
  const TSMBios original(true);
  original.SaveToFile(Path("t.bin"));

  const std::vector<std::uint8_t> file = Read("t.bin");
  ASSERT_EQ(file.size(), 8 + table.size());
  EXPECT_EQ((std::vector<std::uint8_t>(file.begin(), file.begin() + 8)),
            (std::vector<std::uint8_t>{0, 2, 7, 1, static_cast<std::uint8_t>(table.size()), 0, 0, 0}));
  EXPECT_TRUE(std::equal(table.begin(), table.end(), file.begin() + 8));

  const TSMBios loaded(Path("t.bin"));
  EXPECT_EQ(loaded.SmbiosVersion(), u"2.7");
  EXPECT_EQ(loaded.RawSMBIOSData().DmiRevision, 1);
  ASSERT_EQ(loaded.SMBiosTablesList().size(), original.SMBiosTablesList().size());
  for (std::size_t i = 0; i < loaded.SMBiosTablesList().size(); ++i)
    EXPECT_EQ(loaded.SMBiosTablesList()[i].index, original.SMBiosTablesList()[i].index);
  EXPECT_EQ(loaded.SysInfo()->SerialNumberStr(), "SN-1");
  ASSERT_NE(loaded.ProcessorInfo().at(0).L1Chache, nullptr);
  EXPECT_EQ(loaded.ProcessorInfo()[0].L1Chache->SocketDesignationStr(), "L1");
  EXPECT_EQ(loaded.DataString(), "");  // only a firmware read fills it
}

TEST_F(SMBiosTableFile, KeepsUsed20CallingMethodAndEmptyTables) {
  Write("h.bin", {0x01, 2, 4, 0, 0, 0, 0, 0});
  TSMBios s(Path("h.bin"));
  EXPECT_EQ(s.RawSMBIOSData().Used20CallingMethod, 1);
  EXPECT_EQ(s.RawSMBIOSData().Length, 0u);
  EXPECT_TRUE(s.SMBiosTablesList().empty());
  s.SaveToFile(Path("h2.bin"));
  EXPECT_EQ(Read("h2.bin"), (std::vector<std::uint8_t>{0x01, 2, 4, 0, 0, 0, 0, 0}));
}

// A broken file is refused with a clear error, and the object keeps the table and readers it had.
TEST_F(SMBiosTableFile, BrokenFilesFailAndLoseNothing) {
  Write("good.bin", Concat({{0, 3, 2, 0, 0, 0, 0, 0}, SampleTable("KEEP")}));
  std::vector<std::uint8_t> good = Read("good.bin");
  good[4] = static_cast<std::uint8_t>(good.size() - 8);
  Write("good.bin", good);
  Write("short-header.bin", {0, 3, 2});
  Write("short-table.bin", {0, 3, 2, 0, 0x40, 0, 0, 0, 1, 2, 3});
  Write("huge-length.bin", {0, 3, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3});
  Write("empty.bin", {});

  TSMBios s(Path("good.bin"));
  const TSystemInformation* sys = s.SysInfo();
  struct Case {
    const char* file;
    const char* messagePart;
  };
  const Case cases[] = {{"missing.bin", "Cannot open"},
                        {"short-header.bin", "truncated"},
                        {"empty.bin", "truncated"},
                        {"short-table.bin", "64 table bytes expected at offset 8, 3 present"},
                        {"huge-length.bin", "truncated"}};
  for (const Case& c : cases) {
    for (bool rebuild : {false, true}) {
      try {
        s.LoadFromFile(Path(c.file), rebuild);
        ADD_FAILURE() << c.file << " loaded";
      } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
      }
      EXPECT_EQ(s.SysInfo(), sys) << c.file;
      EXPECT_EQ(s.SysInfo()->SerialNumberStr(), "KEEP") << c.file;
      EXPECT_EQ(s.SmbiosVersion(), u"3.2") << c.file;
    }
    EXPECT_THROW(TSMBios{Path(c.file)}, EFileError) << c.file;
  }
}

TEST_F(SMBiosTableFile, LoadWithoutRebuildKeepsReadersOnTheOldTable) {
  TInjectedFirmwareTable firmware(SampleTable("OLD"));
  TSMBios s(true);
  TSMBios other(false);
  {
    TInjectedFirmwareTable newer(SampleTable("NEW"));
    TSMBios(true).SaveToFile(Path("new.bin"));
  }
  s.LoadFromFile(Path("new.bin"), false);
  EXPECT_EQ(s.SysInfo()->SerialNumberStr(), "OLD");  // still readable: the old bytes are kept until the rebuild
  s.LoadFromFile(Path("new.bin"), true);
  EXPECT_EQ(s.SysInfo()->SerialNumberStr(), "NEW");

  other.LoadFromFile(Path("new.bin"), true);  // an empty object becomes loaded
  EXPECT_EQ(other.SysInfo()->SerialNumberStr(), "NEW");
}

TEST_F(SMBiosTableFile, FindAndLoadTakesTheTableBehindAValidEntryPoint) {
  const std::vector<std::uint8_t> table = SampleTable("IMAGE");
  const auto ep = EntryPoint(static_cast<std::uint16_t>(table.size()));
  Write("image.bin", Concat({std::vector<std::uint8_t>(48, 0xEE), ep, table, std::vector<std::uint8_t>(20, 0)}));

  TSMBios s(false);
  s.FindAndLoadFromFile(Path("image.bin"));
  EXPECT_EQ(s.SmbiosVersion(), u"2.8");
  EXPECT_EQ(s.RawSMBIOSData().DmiRevision, 0x5A);
  EXPECT_EQ(s.RawSMBIOSData().Length, table.size());
  EXPECT_EQ(s.SysInfo()->SerialNumberStr(), "IMAGE");
  EXPECT_EQ(s.SMBiosTablesList().back().Header.TableType, 127);
}

TEST_F(SMBiosTableFile, FindAndLoadSkipsBadCandidatesAndStaysAligned) {
  const std::vector<std::uint8_t> table = SampleTable("SECOND");
  const auto bad = EntryPoint(static_cast<std::uint16_t>(table.size()), false);
  auto noDmi = EntryPoint(static_cast<std::uint16_t>(table.size()));
  noDmi[0x10] = 'X';
  const auto good = EntryPoint(static_cast<std::uint16_t>(table.size()));
  // Candidates at 0 (bad checksum) and 32 (no "_DMI_"), each padded to 32 bytes; the real one at 64.
  Write("image.bin", Concat({bad, {0}, noDmi, {0}, good, table}));
  TSMBios s(false);
  s.FindAndLoadFromFile(Path("image.bin"));
  EXPECT_EQ(s.SysInfo()->SerialNumberStr(), "SECOND");
}

TEST_F(SMBiosTableFile, FindAndLoadFailures) {
  // An anchor off the 16-byte grid, and a checksum failure: nothing found, message ends with the name.
  Write("unaligned.bin", Concat({std::vector<std::uint8_t>(5, 0), EntryPoint(4), {127, 4, 0, 0, 0, 0}}));
  Write("checksum.bin", Concat({EntryPoint(6, false), {0}, {127, 4, 0, 0, 0, 0}}));
  Write("empty.bin", {});
  TSMBios s(false);
  for (const char* name : {"unaligned.bin", "checksum.bin", "empty.bin"}) {
    try {
      s.FindAndLoadFromFile(Path(name));
      ADD_FAILURE() << name;
    } catch (const EFileError&) {
      ADD_FAILURE() << name << " is a search failure, not a file error";
    } catch (const Exception& e) {
      const std::string expected = "SMBIOS information not found in file " + (FDir / name).string();
      EXPECT_EQ(e.what(), expected);
    }
  }
  EXPECT_THROW(s.FindAndLoadFromFile(Path("missing.bin")), EFileError);

  // A valid entry point whose table is cut short: a file error, and the loaded table stays.
  TInjectedFirmwareTable firmware(SampleTable("KEEP"));
  TSMBios loaded(true);
  Write("cut.bin", Concat({EntryPoint(200), {1, 2, 3}}));
  EXPECT_THROW(loaded.FindAndLoadFromFile(Path("cut.bin")), EFileError);
  EXPECT_EQ(loaded.SysInfo()->SerialNumberStr(), "KEEP");

  // A valid entry point at the very end, with no table behind it: the held table is rebuilt.
  Write("no-table.bin", EntryPoint(10));
  loaded.FindAndLoadFromFile(Path("no-table.bin"));
  EXPECT_EQ(loaded.SysInfo()->SerialNumberStr(), "KEEP");
  EXPECT_EQ(loaded.SmbiosVersion(), u"3.4");
}

}  // namespace
}  // namespace kr::smbios
