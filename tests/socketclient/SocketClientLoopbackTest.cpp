// The socket client on real sockets against the broker peer: the status lines of whole sessions.
#include <gtest/gtest.h>

#include "platform/MessageLoop.h"
#include "platform/System.h"
#include "socketclient/uMsgConst.h"
#include "tests/socketclient/StatusLog.h"
#include "tests/support/Platform.h"
#include "tools/krbroker/BrokerPeer.h"

namespace kr::test {
namespace {

using namespace std::chrono_literals;
using broker::TBrokerPeer;

const std::u16string S(1, MsgSeparator);
const std::u16string L(1, MsgListSeparator);

const TLines kStartLines = {"Connecting...", "Connected", "AutoReconnect enabled [10000 ms]", "update 1 0",
                            "Login request", "Login response (Accepted: True / Data: \"Welcome\")"};

class SocketClientLoopback : public ::testing::Test {
 protected:
  SocketClientLoopback() {
    Port = Peer.Start();
    Client.SetHost(u"127.0.0.1");
    Client.SetPort(Port);
  }

  bool Until(const std::function<bool()>& aDone) { return platform::RunUntil(aDone, 10s); }
  bool Logged(const std::string& aLine) {
    return Until([&] { return Log.Has(aLine); });
  }
  bool StartAndLogIn() {
    Client.Start();
    return Logged("Login response (Accepted: True / Data: \"Welcome\")");
  }

  TBrokerPeer Peer;
  std::uint16_t Port = 0;
  TSocketClient Client;
  TStatusLog Log{Client};
};

TEST_F(SocketClientLoopback, StartShowsTheConnectLinesAndSendsTheEntry) {
  ASSERT_TRUE(StartAndLogIn());
  EXPECT_EQ(Log.Lines, kStartLines);
  ASSERT_EQ(Peer.FrameCount(), 1u);
  const auto login = Peer.Frames()[0];
  EXPECT_TRUE(login.Internal);
  EXPECT_EQ(login.Cmd, u'L');
  EXPECT_EQ(login.A, Client.LoginData());
  EXPECT_EQ(login.A.rfind(u"GUID=" + Client.ClientGUID() + S, 0), 0u);
}

TEST_F(SocketClientLoopback, RejectedLoginIsOnlyALine) {
  Peer.SetAcceptLogin(false, u"unknown client");
  Client.Start();
  ASSERT_TRUE(Logged("Login response (Accepted: False / Data: \"unknown client\")"));
  EXPECT_EQ(Log.Lines.size(), kStartLines.size());
  EXPECT_TRUE(Client.IsConnected());
  Peer.Close(0);
  ASSERT_TRUE(Logged("Connection lost!"));
  EXPECT_FALSE(Client.IsConnected());
}

TEST_F(SocketClientLoopback, KeepAliveLineComesBetweenConnectedAndAutoReconnect) {
  Client.SetKeepAlive(true);
  ASSERT_TRUE(StartAndLogIn());
  EXPECT_EQ(Log.Lines, (TLines{"Connecting...", "Connected", "KeepAlive enabled [15000 ms]",
                               "AutoReconnect enabled [10000 ms]", "update 1 0", "Login request",
                               "Login response (Accepted: True / Data: \"Welcome\")"}));
}

TEST_F(SocketClientLoopback, DirectoryAndDataFromTheBroker) {
  ASSERT_TRUE(StartAndLogIn());
  Peer.Send(0, u'L', u"GUID=G1" + S + u"Host=PC7" + S + L + u"GUID=G2" + S + u"ServiceID=SV" + S);
  Peer.Send(0, u'C', u"GUID=G3" + S);
  Peer.Send(0, u'D', u"GUID=G1" + S);
  Peer.Send(0, u'M', u"Body=\u00E9\U0001F600" + S);
  ASSERT_TRUE(Until([&] { return Log.Lines.size() == kStartLines.size() + 4; }));
  EXPECT_EQ(Log.From(kStartLines.size()),
            (TLines{"update 1 2", "update 1 3", "update 1 2", "data M Body=\xC3\xA9\xF0\x9F\x98\x80\x1D"}));
  EXPECT_EQ(Guids(Client), (std::vector<std::u16string>{u"G2", u"G3"}));
}

TEST_F(SocketClientLoopback, RequestedStopIsNoLoss) {
  ASSERT_TRUE(StartAndLogIn());
  Peer.Send(0, u'L', u"GUID=G1");
  ASSERT_TRUE(Logged("update 1 1"));
  Log.Lines.clear();
  Client.Stop();
  EXPECT_EQ(Log.Lines, (TLines{"Disconnecting...", "Disconnected", "update 0 0"}));
  platform::RunFor(100ms);
  EXPECT_EQ(Log.Lines.size(), 3u);
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
}

TEST_F(SocketClientLoopback, LossReconnectsAndShowsEveryStep) {
  Client.SetAutoReconnectInterval(50);
  ASSERT_TRUE(StartAndLogIn());
  Peer.Send(0, u'L', u"GUID=G1");
  ASSERT_TRUE(Logged("update 1 1"));
  Log.Lines.clear();
  Peer.Close(0);
  ASSERT_TRUE(Until([&] { return Peer.AcceptedCount() == 2 && Log.Lines.size() == 10; }));
  EXPECT_EQ(Log.Lines, (TLines{"Disconnected", "update 0 0", "Connection lost!", "update 0 0",
                               "Reconnecting... (Attempt 1)", "Connected", "AutoReconnect enabled [50 ms]",
                               "update 1 0", "Login request", "Login response (Accepted: True / Data: \"Welcome\")"}));
  EXPECT_TRUE(Client.IsConnected());
}

TEST_F(SocketClientLoopback, FailedAttemptShowsTheErrorAndTheNextAttemptSucceeds) {
  Client.SetAutoReconnectInterval(100);
  ASSERT_TRUE(StartAndLogIn());
  Log.Lines.clear();
  Peer.Stop();
  ASSERT_TRUE(Until([&] { return Log.Lines.size() >= 7; }));
  const int refused = test::ConnectionRefusedCode();  // on a closed loopback port
  EXPECT_EQ(Log.Lines, (TLines{"Disconnected", "update 0 0", "Connection lost!", "update 0 0",
                               "Reconnecting... (Attempt 1)", "update 0 0",
                               "ERROR: " + Utf16ToUtf8(platform::ErrorText(refused))}));
  Peer.Start(Port);
  ASSERT_TRUE(Logged("Login response (Accepted: True / Data: \"Welcome\")"));
  EXPECT_EQ(Log.From(7), (TLines{"Reconnecting... (Attempt 2)", "Connected", "AutoReconnect enabled [100 ms]",
                                 "update 1 0", "Login request", "Login response (Accepted: True / Data: \"Welcome\")"}));
}

}  // namespace
}  // namespace kr::test
