// The client component on real sockets against the broker peer on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>

#include "platform/MessageLoop.h"
#include "rtl/Exceptions.h"
#include "tests/support/Platform.h"
#include "tests/transport/ClientEvents.h"
#include "tests/transport/FrameBytes.h"
#include "tools/krbroker/BrokerPeer.h"

namespace kr::test {
namespace {

using namespace std::chrono_literals;
using broker::TBrokerPeer;

class Loopback : public ::testing::Test {
 protected:
  Loopback() {
    Port = Peer.Start();
    Client.SetHost(u"127.0.0.1");
    Client.SetPort(Port);
  }

  bool Until(const std::function<bool()>& aDone) { return platform::RunUntil(aDone, 10s); }
  bool Logged(const std::string& aLine) {
    return Until([&] { return Events.Has(aLine); });
  }
  bool ConnectAndLogIn() {
    Client.Connect();
    return Logged("login-response A Welcome");
  }

  TBrokerPeer Peer;
  std::uint16_t Port = 0;
  TVxTCPClient Client;
  TClientEvents Events{Client};
};

TEST_F(Loopback, ConnectsAndLogsIn) {
  Events.LoginData = u"GUID={X}\x1dHost=PC7\x1d";
  ASSERT_TRUE(ConnectAndLogIn());
  EXPECT_EQ(Events.Lines, (TLines{"connect", "login-request", "login-response A Welcome"}));
  EXPECT_EQ(Peer.Received(0), InternalFrame(u'L', u"GUID={X}\x1dHost=PC7\x1d"));
  EXPECT_NE(Client.SocketHandle(), -1);
}

TEST_F(Loopback, RefusedLoginLeavesTheConnectionUsable) {
  Peer.SetAcceptLogin(false, u"unknown client");
  Client.Connect();
  ASSERT_TRUE(Logged("login-response R unknown client"));
  EXPECT_TRUE(Client.Connected());
  Client.Send(u'M', u"still here");
  ASSERT_TRUE(Until([&] { return Peer.FrameCount() == 2; }));
  EXPECT_EQ(Peer.Frames()[1].A, u"still here");
}

TEST_F(Loopback, FramesGoBothWaysWholeAndInOrder) {
  ASSERT_TRUE(ConnectAndLogIn());
  // Far more than the socket takes at once: the rest waits in the send queue, in order.
  const std::u16string big(3 << 20, u'\u00E9');
  constexpr int kFrames = 200;
  for (int i = 0; i < kFrames; ++i) Client.Send(u'M', i % 50 == 0 ? big : std::u16string(u"#") + Utf8ToUtf16(std::to_string(i)));
  ASSERT_TRUE(Until([&] { return Peer.FrameCount() == 1 + kFrames; }));
  const auto frames = Peer.Frames();
  for (int i = 0; i < kFrames; ++i) {
    ASSERT_EQ(frames[1 + static_cast<std::size_t>(i)].A,
              i % 50 == 0 ? big : std::u16string(u"#") + Utf8ToUtf16(std::to_string(i))) << i;
  }

  TBytes burst;
  for (int i = 0; i < 1000; ++i) {
    const TBytes frame = DataFrame(u'M', Utf8ToUtf16(std::to_string(i)));
    burst.insert(burst.end(), frame.begin(), frame.end());
  }
  const TBytes large = DataFrame(u'B', big);
  burst.insert(burst.end(), large.begin(), large.end());
  Peer.SendRaw(0, burst);
  ASSERT_TRUE(Until([&] { return Events.Lines.size() == 3 + 1001; }));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Events.Lines[3 + static_cast<std::size_t>(i)], "read M " + std::to_string(i));
  EXPECT_EQ(Events.Lines.back().size(), 7 + 2 * big.size());
}

TEST_F(Loopback, OversizedInboundFrameIsRefusedWithoutBufferingIt) {
  Client.SetMaxFrameSize(1024);
  ASSERT_TRUE(ConnectAndLogIn());
  Peer.Send(0, u'M', std::u16string(2000, u'x'));
  ASSERT_TRUE(Logged("error 2 -1 Error on buffer reading (Frame of 2002 bytes exceeds the limit of 1024 bytes)"));
  EXPECT_EQ(Client.BufferedBytes(), 0u);
  // Whatever of the refused frame arrives later is a new stream, refused in turn and never buffered; the
  // connection stays and the next frame on its own gets through.
  platform::RunFor(50ms);
  Peer.Send(0, u'M', u"after");
  ASSERT_TRUE(Logged("read M after"));
  EXPECT_TRUE(Client.Connected());
}

TEST_F(Loopback, PeerCloseIsALoss) {
  ASSERT_TRUE(ConnectAndLogIn());
  Peer.Close(0);
  ASSERT_TRUE(Logged("lost"));
  EXPECT_EQ(Events.Lines, (TLines{"connect", "login-request", "login-response A Welcome", "disconnect 1", "lost"}));
  EXPECT_EQ(Events.ConnectedDuringDisconnect, (std::vector<bool>{true, true}));
  EXPECT_FALSE(Client.Connected());
}

TEST_F(Loopback, PeerResetIsALossWithAnError) {
  ASSERT_TRUE(ConnectAndLogIn());
  Peer.Reset(0);
  if (test::RunningUnderWine()) {
    // Wine 8 posts FD_CLOSE without WSAECONNRESET after a reset: the loss comes without its error.
    ASSERT_TRUE(Logged("lost"));
    EXPECT_EQ(TLines(Events.Lines.begin() + 3, Events.Lines.end()), (TLines{"disconnect 1", "lost"}))
        << "Wine now reports the reset: drop this branch";
    return;
  }
  ASSERT_TRUE(Until([&] { return Events.Lines.size() == 6; }));
  EXPECT_EQ(TLines(Events.Lines.begin() + 3, Events.Lines.end()),
            (TLines{"disconnect 1", "lost", TClientEvents::Error(eeDisconnect, test::ConnectionResetCode())}));
}

TEST_F(Loopback, SendToAResetConnectionFails) {
  ASSERT_TRUE(ConnectAndLogIn());
  Peer.Reset(0);  // the reset has reached the client's socket when this returns; its loop has not run
  EXPECT_THROW(Client.Send(u'M', u"into the void"), EAbort);
  ASSERT_GE(Events.Lines.size(), 6u);
  EXPECT_EQ(Events.Lines[3].rfind("error 1 ", 0), 0u) << Events.Lines[3];
  EXPECT_EQ(TLines(Events.Lines.begin() + 4, Events.Lines.end()), (TLines{"disconnect 1", "lost"}));
}

TEST_F(Loopback, DisconnectIsNotALoss) {
  Client.SetAutoReconnect(true);
  ASSERT_TRUE(ConnectAndLogIn());
  Client.Disconnect();
  EXPECT_EQ(Events.Lines.back(), "disconnect 1");
  ASSERT_TRUE(Until([&] { return Peer.OpenCount() == 0; }));
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
}

TEST_F(Loopback, NothingListening) {
  Peer.Stop();
  Client.SetAutoReconnect(true);
  Client.Connect();
  ASSERT_TRUE(Until([&] { return Events.Lines.size() == 2; }));
  EXPECT_EQ(Events.Lines, (TLines{"disconnect 0", TClientEvents::Error(eeConnect, test::ConnectionRefusedCode())}));
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
  EXPECT_EQ(Client.SocketHandle(), -1);
}

TEST_F(Loopback, UnresolvableHostDisconnectsOnce) {
  // A label longer than 63 characters: the resolver refuses it without asking any server.
  Client.SetHost(std::u16string(64, u'a') + u".invalid");
  Client.Connect();
  ASSERT_TRUE(Until([&] { return Events.Lines.size() == 2; }));
  platform::RunFor(50ms);
  ASSERT_EQ(Events.Lines.size(), 2u);
  EXPECT_EQ(Events.Lines[0], "disconnect 0");
  EXPECT_EQ(Events.Lines[1].rfind("error 6 ", 0), 0u) << Events.Lines[1];
}

TEST_F(Loopback, BrokerGoesDownAndComesBack) {
  Client.SetAutoReconnect(true);
  Client.SetAutoReconnectInterval(30);
  ASSERT_TRUE(ConnectAndLogIn());
  Peer.Stop();
  ASSERT_TRUE(Logged("lost"));
  ASSERT_TRUE(Logged(TClientEvents::Error(eeConnect, test::ConnectionRefusedCode())));  // an attempt while it is down
  Peer.Start(Port);
  ASSERT_TRUE(Until([&] { return Peer.AcceptedCount() == 2 && Events.Lines.back() == "login-response A Welcome"; }));
  EXPECT_TRUE(Client.Connected());
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
  // Attempts were numbered 1, 2, ... and each failure came as disconnect 0 then the error.
  int attempt = 0;
  for (std::size_t i = 0; i < Events.Lines.size(); ++i) {
    if (Events.Lines[i].rfind("reconnect ", 0) == 0) {
      EXPECT_EQ(Events.Lines[i], "reconnect " + std::to_string(++attempt));
    }
  }
  EXPECT_GE(attempt, 2);
  EXPECT_EQ(Peer.Received(1), InternalFrame(u'L', u"login data"));
}

}  // namespace
}  // namespace kr::test

namespace kr::test {
namespace {

TEST_F(Loopback, DisconnectFromInsideOnDisconnectReportsOnce) {
  ASSERT_TRUE(ConnectAndLogIn());
  Client.OnDisconnect = [&, logged = Client.OnDisconnect](TVxTCPClient* aSender, TVxSocket& aSocket, bool aWas) {
    logged(aSender, aSocket, aWas);
    Client.Disconnect();  // still connected while it runs
  };
  Peer.Close(0);
  ASSERT_TRUE(Logged("disconnect 1"));
  platform::RunFor(20ms);
  // One disconnect; the Disconnect made inside it asked for the close, so no loss is reported after it.
  EXPECT_EQ(TLines(Events.Lines.begin() + 3, Events.Lines.end()), (TLines{"disconnect 1"}));
  EXPECT_FALSE(Client.Connected());
}

TEST_F(Loopback, FailedConnectStepLeavesTheConnectionReadable) {
  Client.SetKeepAlive(true);
  Client.SetKeepAliveInterval(-1);  // a range error ends the connect step before any event
  Client.Connect();
  ASSERT_TRUE(Until([&] { return Client.Connected() && Peer.AcceptedCount() == 1; }));
  Peer.Send(0, u'M', u"still read");
  ASSERT_TRUE(Logged("read M still read"));
  EXPECT_EQ(Events.Lines, (TLines{"read M still read"}));
  EXPECT_TRUE(Peer.Received(0).empty());  // no login frame went out
}

}  // namespace
}  // namespace kr::test
