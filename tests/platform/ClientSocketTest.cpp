// The back end's socket against the broker peer: the parts of its contract the transport's tests do not show.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/ClientSocket.h"
#include "platform/MessageLoop.h"
#include "tools/krbroker/BrokerPeer.h"
#include "transport/VxFrame.h"

namespace kr::platform {
namespace {

using namespace std::chrono_literals;

class ClientSocket : public ::testing::Test {
 protected:
  ClientSocket() {
    Socket->SetHost(u"127.0.0.1");
    Socket->SetPort(Peer.Start());
  }
  broker::TBrokerPeer Peer;
  std::unique_ptr<TClientSocket> Socket = CreateClientSocket();
  std::vector<std::string> Log;
};

TEST_F(ClientSocket, DestroyedInsideItsOwnNotification) {
  Socket->OnConnect = [&] {
    Log.push_back("connect");
    Socket.reset();
  };
  Socket->Open();
  ASSERT_TRUE(RunUntil([&] { return !Socket; }, 5s));
  RunFor(20ms);
  EXPECT_EQ(Log, std::vector<std::string>{"connect"});
  EXPECT_TRUE(RunUntil([&] { return Peer.OpenCount() == 0; }, 5s));
}

TEST_F(ClientSocket, ReadIsNotifiedAgainWhileBytesStayPending) {
  int reads = 0;
  Socket->OnRead = [&] {
    if (++reads < 3) return;  // leave the bytes where they are twice
    std::uint8_t buffer[8];
    EXPECT_EQ(Socket->ReceiveLength(), 3u);
    EXPECT_EQ(Socket->ReceiveBuf(buffer, sizeof buffer), 3u);
  };
  Socket->Open();
  ASSERT_TRUE(RunUntil([&] { return Socket->Connected() && Peer.AcceptedCount() == 1; }, 5s));
  Peer.SendRaw(0, {1, 2, 3});
  ASSERT_TRUE(RunUntil([&] { return reads >= 3; }, 5s));
  RunFor(20ms);
  EXPECT_EQ(reads, 3);
}

TEST_F(ClientSocket, LocalCloseNotifiesInsideTheCallWhileStillConnected) {
  bool connectedInHandler = false;
  Socket->OnConnect = [&] { Log.push_back("connect"); };
  Socket->OnDisconnect = [&] {
    connectedInHandler = Socket->Connected();
    Log.push_back("disconnect");
  };
  Socket->Open();
  ASSERT_TRUE(RunUntil([&] { return Socket->Connected(); }, 5s));
  Socket->Close();
  EXPECT_EQ(Log, (std::vector<std::string>{"connect", "disconnect"}));
  EXPECT_TRUE(connectedInHandler);
  EXPECT_FALSE(Socket->Connected());
  EXPECT_EQ(Socket->Handle(), InvalidSocketHandle);
  EXPECT_FALSE(Socket->SendStream({1}));  // nothing to send on
}

TEST_F(ClientSocket, ErrorCodeLeftInPlaceRaisesTheSocketLayersOwnError) {
  Peer.Stop();
  int errors = 0;
  Socket->OnError = [&](TErrorEvent aEvent, int& aCode) {
    ++errors;
    EXPECT_EQ(aEvent, eeConnect);
    EXPECT_NE(aCode, 0);
  };
  Socket->Open();
  // The socket layer's own error is raised at delivery and discarded there: the loop goes on.
  ASSERT_TRUE(RunUntil([&] { return errors == 1; }, 5s));
  EXPECT_TRUE(RunFor(10ms));
  EXPECT_FALSE(Socket->Connected());
}


// Notifications are counted by name; a test's handlers add what they do on top.
class ClientSocketOnce : public ClientSocket {
 protected:
  ClientSocketOnce() {
    Socket->OnConnect = [this] { Log.push_back("connect"); };
    Socket->OnDisconnect = [this] { Log.push_back("disconnect"); };
    Socket->OnError = [this](TErrorEvent aEvent, int& aCode) {
      Log.push_back("error " + std::to_string(aEvent));
      aCode = 0;
    };
  }
  bool Connect() {
    Socket->Open();
    return RunUntil([&] { return Socket->Connected() && Peer.AcceptedCount() == 1; }, 5s);
  }
  std::size_t Count(const std::string& aLine) const { return static_cast<std::size_t>(std::count(Log.begin(), Log.end(), aLine)); }
};

TEST_F(ClientSocketOnce, CloseInsideOnDisconnectNotifiesNoMore) {
  ASSERT_TRUE(Connect());
  Socket->OnDisconnect = [&] {
    Log.push_back("disconnect");
    Socket->Close();
  };
  Socket->Close();
  EXPECT_EQ(Log, (std::vector<std::string>{"connect", "disconnect"}));
  EXPECT_FALSE(Socket->Connected());
}

TEST_F(ClientSocketOnce, AttemptEndedByCloseRaisesNothing) {
  // Closed at different points of the attempt: during the lookup, perhaps during the connect, perhaps once
  // connected. A disconnect is raised exactly for the connections that stood.
  for (int steps = 0; steps < 4; ++steps) {
    Socket = CreateClientSocket();
    Socket->OnDisconnect = [&] { Log.push_back("disconnect"); };
    Socket->OnConnect = [&] { Log.push_back("connect"); };
    Socket->SetHost(u"127.0.0.1");
    Socket->SetPort(Peer.Port());
    Socket->Open();
    for (int i = 0; i < steps; ++i) ProcessMessages();
    Socket->Close();
    RunFor(20ms);
    EXPECT_FALSE(Socket->Connected());
  }
  EXPECT_EQ(Count("disconnect"), Count("connect"));
  EXPECT_LT(Count("connect"), 4u);  // the attempt closed at once never connects
}

TEST_F(ClientSocketOnce, ReopenedAfterCloseConnectsCleanly) {
  Socket->Open();
  Socket->Close();
  EXPECT_FALSE(RunUntil([&] { return Socket->Connected(); }, 100ms));
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Socket->SendStream({1, 2, 3}));
  ASSERT_TRUE(RunUntil([&] { return Peer.Received(Peer.AcceptedCount() - 1).size() == 3; }, 5s));
  EXPECT_EQ(Count("error " + std::to_string(eeLookup)), 0u);
  EXPECT_EQ(Count("connect"), 1u);
}

TEST_F(ClientSocketOnce, PeerCloseAfterAThrowingReadStillDisconnects) {
  ASSERT_TRUE(Connect());
  Socket->OnRead = [&] {
    std::uint8_t buffer[64];
    Socket->ReceiveBuf(buffer, sizeof buffer);
    throw std::runtime_error("read handler failed");
  };
  Peer.SendRaw(0, {1, 2, 3});
  Peer.Close(0);
  ASSERT_TRUE(RunUntil([&] { return Count("disconnect") == 1; }, 5s));
  RunFor(20ms);
  EXPECT_EQ(Count("disconnect"), 1u);
  EXPECT_FALSE(Socket->Connected());
}

TEST_F(ClientSocketOnce, ThrowingErrorHandlerStillLeavesAFailedSendClosed) {
  ASSERT_TRUE(Connect());
  Socket->OnError = [&](TErrorEvent aEvent, int&) {
    Log.push_back("error " + std::to_string(aEvent));
    throw std::runtime_error("error handler failed");
  };
  Peer.Reset(0);
  // Under some systems the reset first shows as an orderly close on the next read; sending until the socket
  // fails or closes covers both.
  for (int i = 0; i < 100 && Socket->Connected(); ++i) {
    try {
      Socket->SendStream(std::vector<std::uint8_t>(1024, 7));
    } catch (const std::exception&) {
    }
    ProcessMessages();
  }
  EXPECT_FALSE(Socket->Connected());
  EXPECT_EQ(Count("disconnect"), 1u);
}

}  // namespace
}  // namespace kr::platform
