// The client component against scripted sockets: every event, its order and its arguments.
#include <gtest/gtest.h>

#include "rtl/Exceptions.h"
#include "tests/support/ScriptedSocket.h"
#include "tests/transport/ClientEvents.h"
#include "tests/transport/FrameBytes.h"

namespace kr::test {
namespace {

constexpr int kRefused = 111;

std::string MessageOf(const std::function<void()>& aCall) {
  try {
    aCall();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

class TcpClient : public ::testing::Test {
 protected:
  TcpClient() {
    Client.SetHost(u"broker.test");
    Client.SetPort(777);
  }

  // Connects and accepts; the events of that stay out of the log.
  TScriptedSocket& Establish() {
    Client.Connect();
    Net.Last().AcceptConnect();
    Events.Lines.clear();
    return Net.Last();
  }

  TScriptedNetwork Net;
  TVxTCPClient Client;
  TClientEvents Events{Client};
};

TEST(TcpClientDefaults, NewComponent) {
  TScriptedNetwork net;
  TVxTCPClient client;
  EXPECT_EQ(client.Port(), 0);
  EXPECT_EQ(client.Host(), u"");
  EXPECT_FALSE(client.KeepAlive());
  EXPECT_FALSE(client.AutoReconnect());
  EXPECT_EQ(client.KeepAliveInterval(), 15000);
  EXPECT_EQ(client.AutoReconnectInterval(), 10000);
  EXPECT_EQ(client.AutoReconnectAttempts(), 10);
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(client.SocketHandle(), -1);
  EXPECT_NE(client.About().find(u"Version 3.1"), std::u16string::npos);
  EXPECT_EQ(client.MaxFrameSize(), 64u << 20);
}

TEST_F(TcpClient, ConnectNeedsHostThenPort) {
  struct TCase {
    std::u16string Host;
    std::uint16_t Port;
    const char* Error;
  };
  for (const TCase& c : {TCase{u"", 0, "Host not specified"}, TCase{u"", 777, "Host not specified"},
                         TCase{u"h", 0, "Port not specified"}}) {
    Client.SetHost(c.Host);
    Client.SetPort(c.Port);
    EXPECT_EQ(MessageOf([&] { Client.Connect(); }), c.Error);
  }
  EXPECT_EQ(Net.Count(), 1u);  // only the constructor's socket: nothing was opened
  EXPECT_TRUE(Events.Lines.empty());
}

TEST_F(TcpClient, ConnectOpensAFreshSocketAndLogsIn) {
  Client.Connect();
  ASSERT_EQ(Net.Count(), 2u);
  EXPECT_TRUE(Net.Socket(0).Destroyed());
  TScriptedSocket& socket = Net.Last();
  EXPECT_EQ(socket.Phase(), TScriptedSocket::TPhase::Opening);
  EXPECT_EQ(socket.Host(), u"broker.test");
  EXPECT_EQ(socket.Port(), 777);
  EXPECT_FALSE(Client.Connected());

  socket.AcceptConnect();
  EXPECT_EQ(Events.Lines, (TLines{"connect", "login-request"}));
  EXPECT_EQ(socket.Sent(), InternalFrame(u'L', u"login data"));
  EXPECT_TRUE(Client.Connected());
  EXPECT_EQ(Client.SocketHandle(), 1000);

  Client.Connect();  // connected: nothing happens
  EXPECT_EQ(Net.Count(), 2u);
  EXPECT_EQ(Events.Lines.size(), 2u);
}

TEST_F(TcpClient, LoginFrameIsSentWithoutAHandler) {
  Client.OnLoginRequest = nullptr;
  Client.Connect();
  Net.Last().AcceptConnect();
  EXPECT_EQ(Net.Last().Sent(), Bytes({0x02, 0x02, 0x00, 0x00, 0x00, 0x05, 0x4C}));
}

TEST_F(TcpClient, LoginAnswersAreReportedAndChangeNothing) {
  TScriptedSocket& socket = Establish();
  socket.Deliver(Concat({InternalFrame(u'R', u"not you"), InternalFrame(u'A', u""), InternalFrame(u'X', u"ignored"),
                         DataFrame(u'M', u"payload")}));
  EXPECT_EQ(Events.Lines, (TLines{"login-response R not you", "login-response A ", "read M payload"}));
  EXPECT_TRUE(Client.Connected());
  Client.Send(u'M', u"abc");
  EXPECT_EQ(TBytes(socket.Sent().end() - 10, socket.Sent().end()),
            Bytes({0x02, 0x05, 0, 0, 0, 0x10, 0x4D, 0x61, 0x62, 0x63}));
}

TEST_F(TcpClient, ReceiveFailuresAreReportedWithTheClientAsSender) {
  Establish().Deliver(Bytes({0x03, 0, 0, 0, 0}));
  EXPECT_EQ(Events.Lines,
            (TLines{"error 2 -1 Error on buffer reading (Content does not start with ident char)"}));
  EXPECT_EQ(Client.BufferedBytes(), 0u);
}

TEST_F(TcpClient, PeerCloseIsALoss) {
  TScriptedSocket& socket = Establish();
  Client.OnConnectionLost = [&, lost = Client.OnConnectionLost](TVxTCPClient* aSender, TVxSocket& aSocket) {
    lost(aSender, aSocket);
    Client.Connect();  // still connected while the loss is reported: does nothing
  };
  socket.PeerClose();
  EXPECT_EQ(Events.Lines, (TLines{"disconnect 1", "lost"}));
  EXPECT_EQ(Events.ConnectedDuringDisconnect, (std::vector<bool>{true, true}));
  EXPECT_EQ(Net.Count(), 2u);
  EXPECT_FALSE(Client.Connected());
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
}

TEST_F(TcpClient, DisconnectIsNoLoss) {
  Establish();
  Client.Disconnect();
  EXPECT_EQ(Events.Lines, (TLines{"disconnect 1"}));
  EXPECT_FALSE(Client.Connected());
  Client.Disconnect();  // not connected: nothing
  EXPECT_EQ(Events.Lines.size(), 1u);
}

TEST_F(TcpClient, ConnectFailureIsNeverRetried) {
  Client.SetAutoReconnect(true);
  Client.Connect();
  Net.Last().FailConnect(kRefused);
  EXPECT_EQ(Events.Lines, (TLines{"disconnect 0", TClientEvents::Error(eeConnect, kRefused)}));
  EXPECT_EQ(Net.Last().LastErrorCodeLeft(), 0);  // the handler took the error over
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
  EXPECT_FALSE(Client.ReconnectionState().TimerEnabled);
}

TEST_F(TcpClient, ErrorCodeStaysForTheSocketLayerWithoutHandler) {
  Client.OnError = nullptr;
  Client.Connect();
  Net.Last().FailConnect(kRefused);
  EXPECT_EQ(Net.Last().LastErrorCodeLeft(), kRefused);
  EXPECT_EQ(Net.DiscardedExceptions, 1u);  // the socket layer's own error, discarded at delivery
  EXPECT_EQ(Events.Lines, (TLines{"disconnect 0"}));
}

TEST_F(TcpClient, LookupFailureDisconnectsOnce) {
  Client.Connect();
  Net.Last().FailLookup(-2);
  EXPECT_EQ(Events.Lines, (TLines{"disconnect 0", TClientEvents::Error(eeLookup, -2)}));
}

TEST_F(TcpClient, ErrorOnAnOpenConnectionClosesIt) {
  Establish().FailWithError(eeDisconnect, 104);
  EXPECT_EQ(Events.Lines, (TLines{"disconnect 1", "lost", TClientEvents::Error(eeDisconnect, 104)}));
  EXPECT_FALSE(Client.Connected());
}

TEST_F(TcpClient, OtherErrorKindsAreOnlyReported) {
  Establish().FailWithError(eeGeneral, 5);
  EXPECT_EQ(Events.Lines, (TLines{TClientEvents::Error(eeGeneral, 5)}));
  EXPECT_TRUE(Client.Connected());
}

TEST_F(TcpClient, KeepAliveFailureClosesBeforeAnyConnectEvent) {
  Client.SetKeepAlive(true);
  Net.NextHandle = -1;  // the system refuses keep-alive on it
  Client.Connect();
  Net.Last().AcceptConnect();
  EXPECT_EQ(Events.Lines, (TLines{"disconnect 1", "lost"}));
  EXPECT_TRUE(Net.Last().Sent().empty());
  EXPECT_EQ(Net.DiscardedExceptions, 1u);  // "Socket: Could not set KeepAlive"
}

TEST_F(TcpClient, NegativeKeepAliveIntervalEndsTheConnectStepButKeepsTheConnection) {
  Client.SetKeepAlive(true);
  Client.SetKeepAliveInterval(-1);
  Client.Connect();
  Net.Last().AcceptConnect();
  EXPECT_TRUE(Events.Lines.empty());
  EXPECT_TRUE(Net.Last().Sent().empty());
  EXPECT_TRUE(Client.Connected());
}

TEST_F(TcpClient, SendNeedsAConnection) {
  EXPECT_EQ(MessageOf([&] { Client.Send(u'M', u"x"); }), "Socket is not connected to send");
}

TEST_F(TcpClient, SendFailureReportsClosesAndAborts) {
  TScriptedSocket& socket = Establish();
  socket.FailSends(32);
  EXPECT_THROW(Client.Send(u'M', u"x"), EAbort);
  EXPECT_EQ(Events.Lines, (TLines{TClientEvents::Error(eeSend, 32), "disconnect 1", "lost"}));
}

TEST_F(TcpClient, SocketObjectSendsTheSameFrameAndRefusesAuth) {
  TScriptedSocket& socket = Establish();
  std::vector<TBytes> sent;
  Client.OnRead = [&](TVxTCPClient*, TVxSocket& aSocket, char16_t, const std::u16string&) {
    EXPECT_EQ(aSocket.ID(), 1000);
    EXPECT_EQ(MessageOf([&] { (void)aSocket.Auth(); }), "Only clients stored on server contains this property");
    const std::size_t before = socket.Sent().size();
    aSocket.Send(u'M', u"\u00E9");
    sent.emplace_back(socket.Sent().begin() + static_cast<std::ptrdiff_t>(before), socket.Sent().end());
  };
  socket.Deliver(DataFrame(u'M', u"go"));
  const std::size_t before = socket.Sent().size();
  Client.Send(u'M', u"\u00E9");
  sent.emplace_back(socket.Sent().begin() + static_cast<std::ptrdiff_t>(before), socket.Sent().end());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], sent[1]);
  EXPECT_EQ(sent[0], Bytes({0x02, 0x04, 0, 0, 0, 0x10, 0x4D, 0xC3, 0xA9}));
}

TEST_F(TcpClient, NewConnectionStartsWithAnEmptyBuffer) {
  TScriptedSocket& first = Establish();
  const TBytes frame = DataFrame(u'M', u"cut off");
  first.Deliver(TBytes(frame.begin(), frame.begin() + 7));
  EXPECT_EQ(Client.BufferedBytes(), 7u);
  first.PeerClose();
  Client.Connect();
  EXPECT_EQ(Client.BufferedBytes(), 0u);
  Net.Last().AcceptConnect();
  Net.Last().Deliver(DataFrame(u'M', u"fresh"));
  EXPECT_EQ(Events.Lines.back(), "read M fresh");
  EXPECT_FALSE(Events.Has("read M cut off"));
}

TEST_F(TcpClient, HandlerExceptionsEndTheNotificationButReachCallersOfDisconnect) {
  TScriptedSocket& socket = Establish();
  Client.OnRead = [](TVxTCPClient*, TVxSocket&, char16_t, const std::u16string& aA) {
    if (aA == u"boom") throw std::runtime_error("handler failed");
  };
  socket.Deliver(Concat({DataFrame(u'M', u"boom"), DataFrame(u'M', u"dropped")}));
  EXPECT_EQ(Net.DiscardedExceptions, 1u);
  EXPECT_TRUE(Client.Connected());

  Client.OnDisconnect = [](TVxTCPClient*, TVxSocket&, bool) { throw std::runtime_error("from OnDisconnect"); };
  EXPECT_EQ(MessageOf([&] { Client.Disconnect(); }), "from OnDisconnect");
  EXPECT_FALSE(Client.Connected());  // the connection is gone all the same
}

TEST_F(TcpClient, ReadFramesRefusesAnOwnerWithoutBuffer) {
  TScriptedSocket& socket = Establish();
  (void)socket;
  std::string message;
  Client.OnRead = [&](TVxTCPClient*, TVxSocket& aSocket, char16_t, const std::u16string&) {
    message = MessageOf([&] { ReadFrames(nullptr, aSocket, nullptr, nullptr, nullptr); });
  };
  Net.Last().Deliver(DataFrame(u'M', u""));
  EXPECT_EQ(message, "Socket: Unknown class to get cache");
}

TEST_F(TcpClient, DestroyingRaisesNothing) {
  auto client = std::make_unique<TVxTCPClient>();
  TClientEvents events(*client);
  client->SetHost(u"h");
  client->SetPort(1);
  client->Connect();
  Net.Last().AcceptConnect();
  events.Lines.clear();
  client.reset();
  EXPECT_TRUE(events.Lines.empty());
  EXPECT_TRUE(Net.Last().Destroyed());
}

}  // namespace
}  // namespace kr::test
