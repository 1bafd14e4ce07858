// The login request carries the serial number of the firmware table as it is when the request is made.
// In process, so that the table can be injected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/uKR_MsgClient.h"
#include "platform/FirmwareTable.h"
#include "platform/MessageLoop.h"
#include "rtl/Exceptions.h"
#include "socketclient/uSocketMsg.h"
#include "tests/smbios/SMBiosTableBuilder.h"
#include "tools/krbroker/BrokerPeer.h"

namespace kr {
namespace {

using namespace std::chrono_literals;

struct TStatusListener final : TInterfacedObject<IKR_MsgStatusListener> {
  void StatusChanged() override {}
};

platform::TFirmwareTable TableWithSerial(const std::string& aSerial) {
  smbios::test::TTableBuilder table;
  table.Add(smbios::test::TStructure(1, 0x1B, 1).Byte(0x04, 1).Byte(0x07, 2).Strings({"Maker", aSerial}));
  table.EndOfTable();
  platform::TFirmwareTable out;
  out.Found = true;
  out.SMBIOSMajorVersion = 3;
  out.SMBIOSMinorVersion = 4;
  out.Data = table.Bytes();
  return out;
}

class LoginRequest : public ::testing::Test {
 protected:
  LoginRequest() {
    Config = std::filesystem::temp_directory_path() /
             ("kr-login-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".cfg");
    std::ofstream(Config) << "HOST=127.0.0.1\r\nPort=" << Peer.Start() << "\r\n";
    Client = std::make_unique<TKR_MsgClient>(Config.u16string());
    Client->AddListener(Listener.get());
    EXPECT_TRUE(platform::RunUntil([&] { return Peer.FrameCount() == 1; }, 10s));  // the login handshake
  }
  ~LoginRequest() override {
    platform::SetFirmwareTableSource(nullptr);
    Client.reset();
    std::filesystem::remove(Config);
  }

  // The envelope of the broker's aNumber-th frame (the login handshake is frame 0).
  TSocketMsg Request(std::size_t aNumber) {
    EXPECT_TRUE(platform::RunUntil([&] { return Peer.FrameCount() > aNumber; }, 10s));
    const auto frames = Peer.Frames();
    return aNumber < frames.size() ? TSocketMsg(frames[aNumber].A) : TSocketMsg();
  }

  std::filesystem::path Config;
  broker::TBrokerPeer Peer;
  TIntfPtr<IInterface> Listener = MakeIntf<TStatusListener, IInterface>();
  std::unique_ptr<TKR_MsgClient> Client;
};

TEST_F(LoginRequest, CarriesTheSerialNumberReadForEachRequest) {
  platform::SetFirmwareTableSource([](const platform::TFirmwareTableRequest&) { return TableWithSerial("SN-\xE9 1"); });
  Client->SendLoginRequest(u"login 1");
  const TSocketMsg first = Request(1);
  EXPECT_EQ(first.FromClientID, Client->ClientGUID());
  EXPECT_EQ(first.ToServiceID, u"KR_LOGIN");
  EXPECT_EQ(first.SenderID, u"login 1");
  EXPECT_EQ(first.TimeStamps.rfind(u"ReqLogin=", 0), 0u);
  EXPECT_EQ(first.Body, u"SN-\u00E9 1");  // the 8-bit text widened through the code page

  platform::SetFirmwareTableSource([](const platform::TFirmwareTableRequest&) { return TableWithSerial("SN-2"); });
  Client->SendLoginRequest(u"login 2");
  EXPECT_EQ(Request(2).Body, u"SN-2");  // nothing cached
}

TEST_F(LoginRequest, NoTableSendsAnEmptySerialNumber) {
  platform::SetFirmwareTableSource([](const platform::TFirmwareTableRequest&) { return platform::TFirmwareTable{}; });
  Client->SendLoginRequest(u"x");
  const TSocketMsg request = Request(1);
  EXPECT_EQ(request.ToServiceID, u"KR_LOGIN");
  EXPECT_EQ(request.Body, u"");
}

TEST_F(LoginRequest, TableErrorsReachTheCallerAndNothingIsSent) {
  platform::SetFirmwareTableSource([](const platform::TFirmwareTableRequest&) -> platform::TFirmwareTable {
    throw EOSError("Cannot read the SMBIOS table: Permission denied", 13);
  });
  EXPECT_THROW(Client->SendLoginRequest(u"x"), EOSError);
  platform::RunFor(30ms);
  EXPECT_EQ(Peer.FrameCount(), 1u);
}

}  // namespace
}  // namespace kr
