// The back end's socket against the broker peer: the parts of its contract the transport's tests do not show.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kr::platform
