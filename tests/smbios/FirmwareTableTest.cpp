#include <gtest/gtest.h>

#include "SMBiosTableBuilder.h"
#include "platform/FirmwareTable.h"
#include "rtl/Exceptions.h"
#include "smbios/uSMBIOS.h"

namespace kr::smbios {
namespace {

using test::TInjectedFirmwareTable;
using test::TStructure;
using test::TTableBuilder;

TEST(SMBiosAcquisition, InjectedTableIsWhatCreateTrueReads) {
  TTableBuilder b;
  b.Add(TStructure(1, 0x1B).Byte(0x07, 1).Strings({"INJECTED"})).EndOfTable();
  TInjectedFirmwareTable firmware(b.Bytes(), 3, 3, 1);
  const TSMBios s(true);
  EXPECT_EQ(s.SysInfo()->SerialNumberStr(), "INJECTED");
  EXPECT_EQ(s.SmbiosVersion(), u"3.3");
  ASSERT_EQ(firmware.Requests().size(), 1u);
  EXPECT_TRUE(firmware.Requests()[0].RemoteMachine.empty());
}

TEST(SMBiosAcquisition, CredentialsReachTheSourceOnlyForARemoteMachine) {
  TInjectedFirmwareTable firmware(std::vector<std::uint8_t>{});
  TSMBios remote(u"host7", u"admin", u"secret");
  TSMBios local(u"", u"admin", u"secret");
  ASSERT_EQ(firmware.Requests().size(), 2u);
  EXPECT_EQ(firmware.Requests()[0].RemoteMachine, u"host7");
  EXPECT_EQ(firmware.Requests()[0].UserName, u"admin");
  EXPECT_EQ(firmware.Requests()[0].Password, u"secret");
  EXPECT_TRUE(firmware.Requests()[1].UserName.empty());
  EXPECT_TRUE(firmware.Requests()[1].Password.empty());
}

TEST(SMBiosAcquisition, SeamRestoresThePreviousSource) {
  {
    TInjectedFirmwareTable outer(std::vector<std::uint8_t>{1, 2, 3, 4});
    {
      TInjectedFirmwareTable inner(std::vector<std::uint8_t>{});
      EXPECT_EQ(TSMBios(true).RawSMBIOSData().Length, 0u);
    }
    EXPECT_EQ(TSMBios(true).RawSMBIOSData().Length, 4u);
  }
  EXPECT_FALSE(platform::FirmwareTableSourceSlot());
}

TEST(SMBiosAcquisition, EntryPointVersions) {
  std::vector<std::uint8_t> v2(0x1F, 0);
  std::copy_n("_SM_", 4, v2.begin());
  v2[0x06] = 2, v2[0x07] = 8, v2[0x0A] = 0;
  std::vector<std::uint8_t> v3(0x18, 0);
  std::copy_n("_SM3_", 5, v3.begin());
  v3[0x07] = 3, v3[0x08] = 4, v3[0x09] = 0, v3[0x0A] = 1;
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool valid;
    std::uint8_t major, minor, rev;
  };
  const Case cases[] = {
      {v2, true, 2, 8, 0},
      {v3, true, 3, 4, 1},
      {std::vector<std::uint8_t>(v2.begin(), v2.begin() + 8), false, 0, 0, 0},  // too short
      {{'_', 'D', 'M', 'I', '_', 0, 0, 0, 0, 0, 0, 0}, false, 0, 0, 0},
      {{}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto v = platform::DecodeSMBiosEntryPoint(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(v.Valid, c.valid);
    EXPECT_EQ(v.SMBIOSMajorVersion, c.major);
    EXPECT_EQ(v.SMBIOSMinorVersion, c.minor);
    EXPECT_EQ(v.DmiRevision, c.rev);
  }
}

}  // namespace
}  // namespace kr::smbios
