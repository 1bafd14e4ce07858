// The client socket's notification contract against a raw loopback peer: orders of notifications, resets,
// failed attempts, the send queue and destruction from inside each notification.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ClientSocket.h"
#include "platform/MessageLoop.h"
#include "platform/System.h"
#include "rtl/Exceptions.h"
#include "tests/support/Platform.h"
#include "tests/platform/LoopbackPeer.h"
#include "tests/platform/SocketProbe.h"

namespace kr::test {
namespace {

using namespace std::chrono_literals;
using platform::InvalidSocketHandle;
using Events = std::vector<std::string>;

std::vector<std::uint8_t> Bytes(const std::string& aText) { return {aText.begin(), aText.end()}; }

class ClientSocketTest : public ::testing::Test {
 protected:
  // Opens the probe to the peer and takes the connection at the peer.
  void Connect() {
    probe.Open(u"127.0.0.1", peer.Port());
    ASSERT_TRUE(probe.RunUntilEvent("connect"));
    ASSERT_TRUE(peer.Accept());
  }

  TLoopbackPeer peer;
  TSocketProbe probe;
};

TEST_F(ClientSocketTest, ConnectsReadsAndReportsThePeersCloseWhileStillConnected) {
  bool connectedInConnect = false;
  probe.Socket->OnConnect = [&] {
    probe.Events.push_back("connect");
    connectedInConnect = probe.Socket->Connected();
  };
  Connect();
  EXPECT_TRUE(connectedInConnect);
  EXPECT_NE(probe.Socket->Handle(), InvalidSocketHandle);

  peer.Send(Bytes("hello"));
  peer.Close();
  ASSERT_TRUE(probe.RunUntilEvent("disconnect"));

  EXPECT_EQ(probe.Received, Bytes("hello"));  // what came before the close is read first
  EXPECT_EQ(probe.Events.front(), "connect");
  EXPECT_EQ(probe.Events.back(), "disconnect");
  EXPECT_FALSE(probe.Has("error disconnect"));
  EXPECT_TRUE(probe.ConnectedInDisconnect);
  EXPECT_NE(probe.HandleInDisconnect, InvalidSocketHandle);
  EXPECT_FALSE(probe.Socket->Connected());
  EXPECT_EQ(probe.Socket->Handle(), InvalidSocketHandle);
}

TEST_F(ClientSocketTest, PeerResetIsReportedAsDisconnectErrorThenClosed) {
  Connect();
  peer.Reset();
  ASSERT_TRUE(probe.RunUntilEvent("disconnect"));
  EXPECT_FALSE(probe.Socket->Connected());
  if (RunningUnderWine()) {
    // Wine 8 posts FD_CLOSE without WSAECONNRESET after a reset, and recv then reads a clean end.
    EXPECT_EQ(probe.Events, (Events{"connect", "disconnect"})) << "Wine now reports the reset: drop this branch";
    return;
  }
  EXPECT_EQ(probe.Events, (Events{"connect", "error disconnect", "disconnect"}));
  EXPECT_NE(probe.LastErrorCode, 0);
}

TEST_F(ClientSocketTest, LocalCloseRaisesDisconnectInsideTheCallAndPassesItsException) {
  Connect();
  probe.Socket->OnDisconnect = [&] {
    probe.Events.push_back("disconnect");
    EXPECT_TRUE(probe.Socket->Connected());
    throw Exception("from the handler");
  };
  EXPECT_THROW(probe.Socket->Close(), Exception);
  EXPECT_EQ(probe.Events, (Events{"connect", "disconnect"}));
  EXPECT_FALSE(probe.Socket->Connected());
  EXPECT_EQ(probe.Socket->Handle(), InvalidSocketHandle);  // released whatever the handler did
  EXPECT_TRUE(peer.WaitForClientClose());
  probe.Socket->Close();  // closing again does nothing
  EXPECT_EQ(probe.Events.size(), 2u);
}

struct TFailedAttempt {
  const char* Name;
  std::u16string Host;
  bool UnusedPort;
  Events Expected;
};

void PrintTo(const TFailedAttempt& aAttempt, std::ostream* aOut) { *aOut << aAttempt.Name; }

class FailedAttemptTest : public ::testing::TestWithParam<TFailedAttempt> {};

TEST_P(FailedAttemptTest, EndsWithItsOwnNotifications) {
  const TFailedAttempt& c = GetParam();
  TSocketProbe probe;
  probe.Open(c.Host, c.UnusedPort ? UnusedLoopbackPort() : 80);
  ASSERT_TRUE(probe.RunUntilEvent(c.Expected.front()));
  platform::RunFor(100ms);  // nothing may follow
  EXPECT_EQ(probe.Events, c.Expected);
  EXPECT_FALSE(probe.Socket->Connected());
  EXPECT_EQ(probe.Socket->Handle(), InvalidSocketHandle);
  EXPECT_NE(probe.LastErrorCode, 0);
  EXPECT_FALSE(platform::ErrorText(probe.LastErrorCode).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, FailedAttemptTest,
    ::testing::Values(
        // A lookup failure closes the socket itself, which raises the disconnect notification.
        TFailedAttempt{"Lookup", u"nosuchhost.invalid", false, {"error lookup", "disconnect"}},
        // A refused connect ends the attempt with the error alone.
        TFailedAttempt{"Connect", u"127.0.0.1", true, {"error connect"}}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(ClientSocketTest, SendsInOrderAndResumesWhenThePeerDrains) {
  Connect();
  // Far more than the socket buffers hold, so that most of it waits in the queue until the peer reads.
  constexpr std::size_t kChunk = 256 * 1024;
  constexpr std::size_t kChunks = 48;
  for (std::size_t i = 0; i < kChunks; ++i) {
    ASSERT_TRUE(probe.Socket->SendStream(std::vector<std::uint8_t>(kChunk, static_cast<std::uint8_t>(i))));
  }
  std::vector<std::uint8_t> got;
  std::thread reader([&] {
    got = peer.Receive(kChunk * kChunks, 30s);
    peer.Send(Bytes("!"));  // a notification for the loop below to wake up to
  });
  const bool acknowledged = platform::RunUntil([&] { return !probe.Received.empty(); }, 30s);
  reader.join();
  ASSERT_TRUE(acknowledged);
  ASSERT_EQ(got.size(), kChunk * kChunks);
  for (std::size_t i = 0; i < kChunks; ++i) {
    ASSERT_EQ(got[i * kChunk], i) << "chunk " << i;
    ASSERT_EQ(got[i * kChunk + kChunk - 1], i) << "chunk " << i;
  }
}

TEST_F(ClientSocketTest, SendFailureReportsClosesAndAborts) {
  Connect();
  peer.Reset();
  // The reset reaches the client's kernel at once on loopback, but the loop does not run here: the send
  // finds out by itself. The first sends may still be taken before the reset has arrived.
  bool aborted = false;
  for (int i = 0; i < 10000 && !aborted; ++i) {
    try {
      probe.Socket->SendStream(Bytes("x"));
    } catch (const EAbort&) {
      aborted = true;
    }
  }
  ASSERT_TRUE(aborted);
  EXPECT_EQ(probe.Events, (Events{"connect", "error send", "disconnect"}));
  EXPECT_FALSE(probe.Socket->Connected());
  EXPECT_FALSE(probe.Socket->SendStream(Bytes("late")));
}

TEST(ClientSocketAlone, SendWithoutConnectionIsRefused) {
  auto socket = platform::CreateClientSocket();
  EXPECT_FALSE(socket->SendStream({1, 2, 3}));
  EXPECT_FALSE(socket->Connected());
  EXPECT_EQ(socket->Handle(), InvalidSocketHandle);
  EXPECT_EQ(socket->ReceiveLength(), 0u);
}

TEST(ClientSocketAlone, DestroyingAnAttemptStopsItsNotifications) {
  TSocketProbe probe;
  probe.Open(u"127.0.0.1", UnusedLoopbackPort());
  probe.Socket.reset();  // lookup still under way
  platform::RunFor(200ms);
  EXPECT_TRUE(probe.Events.empty());
}

// Each notification may destroy the socket that raised it; nothing may follow, and nothing may break.
class DestroyInsideTest : public ClientSocketTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(DestroyInsideTest, NothingFollows) {
  const std::string inside = GetParam();
  auto destroyOn = [&](const std::string& aEvent) {
    if (aEvent == inside) probe.Socket.reset();
  };
  auto* socket = probe.Socket.get();
  socket->OnConnect = [&] { probe.Events.push_back("connect"); destroyOn("connect"); };
  socket->OnRead = [&] {
    probe.Events.push_back("read");
    std::uint8_t buffer[64];
    while (probe.Socket->ReceiveBuf(buffer, sizeof buffer) > 0) {
    }
    destroyOn("read");
  };
  socket->OnDisconnect = [&] { probe.Events.push_back("disconnect"); destroyOn("disconnect"); };
  socket->OnError = [&](platform::TErrorEvent aEvent, int&) {
    probe.Events.push_back("error " + ErrorKindName(aEvent));
    destroyOn("error " + ErrorKindName(aEvent));
  };
  if (inside == "error connect") {
    socket->SetHost(u"127.0.0.1");
    socket->SetPort(UnusedLoopbackPort());
    socket->Open();
  } else {
    socket->SetHost(u"127.0.0.1");
    socket->SetPort(peer.Port());
    socket->Open();
    if (inside != "connect") {
      ASSERT_TRUE(probe.RunUntilEvent("connect"));
      ASSERT_TRUE(peer.Accept());
      peer.Send(Bytes("data"));
      peer.Close();
    }
  }
  ASSERT_TRUE(platform::RunUntil([&] { return !probe.Socket; }, 10s));
  platform::RunFor(100ms);  // whatever was still queued for the socket must be dropped
  EXPECT_EQ(probe.Events.back(), inside);
}

INSTANTIATE_TEST_SUITE_P(Notifications, DestroyInsideTest,
                         ::testing::Values("connect", "read", "disconnect", "error connect"),
                         [](const auto& aInfo) {
                           std::string name = aInfo.param;
                           for (auto& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

TEST(ClientSocketAlone, NotificationsRunOnTheOpeningThread) {
  TLoopbackPeer peer;
  std::thread::id notified;
  std::thread::id opener;
  std::atomic<bool> connected{false};
  std::thread thread([&] {
    opener = std::this_thread::get_id();
    auto socket = platform::CreateClientSocket();
    socket->OnConnect = [&] {
      notified = std::this_thread::get_id();
      connected = true;
    };
    socket->SetHost(u"127.0.0.1");
    socket->SetPort(peer.Port());
    socket->Open();
    platform::RunUntil([&] { return connected.load(); }, 10s);
  });
  // This thread's own loop runs meanwhile and must not deliver them.
  platform::RunFor(50ms);
  thread.join();
  ASSERT_TRUE(connected);
  EXPECT_EQ(notified, opener);
}

TEST_F(ClientSocketTest, KeepAliveIsSetOnAConnectionAndRefusedWithoutOne) {
  Connect();
  EXPECT_TRUE(platform::SetKeepAliveVals(probe.Socket->Handle(), true, 15000, 1000));
  EXPECT_TRUE(platform::SetKeepAliveVals(probe.Socket->Handle(), false, 0, 0));
  EXPECT_FALSE(platform::SetKeepAliveVals(InvalidSocketHandle, true, 15000, 1000));
}

}  // namespace
}  // namespace kr::test
