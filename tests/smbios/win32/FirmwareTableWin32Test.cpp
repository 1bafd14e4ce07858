// The Win32 back end on the system that runs the suite: WMI, and COM on the loading thread.
#include <gtest/gtest.h>

#include <objbase.h>

#include <iostream>
#include <thread>

#include "platform/FirmwareTable.h"
#include "platform/win32/ComApartment.h"
#include "platform/win32/Win32.h"
#include "rtl/Exceptions.h"
#include "smbios/uSMBIOS.h"

namespace kr::smbios {
namespace {

// What the system's WMI gives, whichever of the three it is, and the same through TSMBios. Windows gives a
// table; Wine 8 gives an instance that has SMBiosData only, which is an error here, as on any WMI that lacks
// a property (the outcome is printed, so that the log shows which road ran).
TEST(SMBiosAcquisition, PlatformBackEnd) {
  try {
    const platform::TFirmwareTable t = platform::ReadSMBiosTable({});
    if (t.Found) {
      std::cout << "WMI table: " << t.Data.size() << " bytes, SMBIOS " << int{t.SMBIOSMajorVersion} << "."
                << int{t.SMBIOSMinorVersion} << "\n";
      EXPECT_FALSE(t.Data.empty());
      const TSMBios s(true);
      EXPECT_EQ(s.RawSMBIOSData().Length, t.Data.size());
      ASSERT_NE(s.SysInfo(), nullptr);
    } else {
      std::cout << "WMI: no MSSmBios_RawSMBiosTables instance\n";
      EXPECT_TRUE(t.Data.empty());
      EXPECT_EQ(t.SMBIOSMajorVersion, 0);
      const TSMBios s(true);
      EXPECT_EQ(s.SysInfo()->SerialNumberStr(), "");
    }
  } catch (const EOSError& e) {
    std::cout << "WMI error: " << e.what() << "\n";
    EXPECT_NE(std::string(e.what()).find("Cannot read the SMBIOS table of this computer through WMI: "),
              std::string::npos);
    EXPECT_TRUE(FAILED(e.ErrorCode()));
    EXPECT_THROW(TSMBios(true), EOSError);  // nothing is caught on the way
  }
}

TEST(SMBiosAcquisition, UnreachableRemoteComputerNamesItButNotTheCredentials) {
  try {
    platform::ReadSMBiosTable({u"no-such-host.invalid", u"Administrator", u"Pa55-w0rd"});
    ADD_FAILURE() << "a computer that does not exist gave a table";
  } catch (const EOSError& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("Cannot read the SMBIOS table of no-such-host.invalid through WMI: ConnectServer"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Pa55-w0rd"), std::string::npos);
    EXPECT_EQ(text.find("Administrator"), std::string::npos);
  }
}

// The module's initialisation made the loading thread (here the one that runs main) a single-threaded apartment.
TEST(SMBiosAcquisition, LoadingThreadIsInASingleThreadedApartment) {
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
}

// Any other thread brings its own COM: without it the read fails and says so, with it the read behaves as on
// the loading thread.
TEST(SMBiosAcquisition, OtherThreadsInitialiseComThemselves) {
  auto outcome = [] {
    try {
      return std::string(platform::ReadSMBiosTable({}).Found ? "table" : "none");
    } catch (const EOSError& e) {
      return std::string("error ") + std::to_string(e.ErrorCode());
    }
  };
  const std::string here = outcome();
  std::string bare, initialised;
  std::thread([&] { bare = outcome(); }).join();
  std::thread([&] {
    const platform::win32::TComApartment com;
    initialised = outcome();
  }).join();
  EXPECT_EQ(bare, "error " + std::to_string(CO_E_NOTINITIALIZED));
  EXPECT_EQ(initialised, here);
}

}  // namespace
}  // namespace kr::smbios
