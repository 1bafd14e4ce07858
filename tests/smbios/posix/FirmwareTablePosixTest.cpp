// The POSIX back ends: the sysfs firmware table and the UTF-8 code page.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FirmwareTable.h"
#include "rtl/Exceptions.h"
#include "smbios/uSMBIOS.h"

namespace kr::smbios {
namespace {

// The real back end on whatever machine runs the tests: a table, no table, or a table only root may read.
TEST(SMBiosAcquisition, PlatformBackEnd) {
  const bool present = std::filesystem::exists("/sys/firmware/dmi/tables/DMI");
  try {
    const platform::TFirmwareTable t = platform::ReadSMBiosTable({});
    EXPECT_EQ(t.Found, present);
    if (!present) {
      EXPECT_TRUE(t.Data.empty());
    }
    const TSMBios s(true);
    ASSERT_NE(s.SysInfo(), nullptr);
    if (!present) {
      EXPECT_EQ(s.SysInfo()->SerialNumberStr(), "");
    }
  } catch (const EOSError& e) {
    EXPECT_TRUE(present);
    EXPECT_NE(std::string(e.what()).find("Cannot read the SMBIOS"), std::string::npos) << e.what();
  }
}

TEST(SMBiosAcquisition, RemoteMachinesAreNotSupportedOnPosix) {
  try {
    platform::ReadSMBiosTable({u"otherhost", u"user", u"pw"});
    ADD_FAILURE() << "remote read succeeded";
  } catch (const EOSError& e) {
    EXPECT_NE(std::string(e.what()).find("not supported on this platform"), std::string::npos);
    EXPECT_EQ(std::string(e.what()).find("pw"), std::string::npos);  // no credentials in the message
  }
  EXPECT_THROW(TSMBios(u"otherhost", u"user", u"pw"), EOSError);
}

}  // namespace
}  // namespace kr::smbios
