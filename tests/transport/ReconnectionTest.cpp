// The reconnection cycle against scripted sockets, with the real timer window on a short interval.
#include <gtest/gtest.h>

#include "platform/MessageLoop.h"
#include "rtl/Exceptions.h"
#include "tests/support/ScriptedSocket.h"
#include "tests/transport/ClientEvents.h"

namespace kr::test {
namespace {

using namespace std::chrono_literals;

constexpr int kRefused = 111;

class Reconnection : public ::testing::Test {
 protected:
  Reconnection() {
    Client.SetHost(u"broker.test");
    Client.SetPort(777);
    Client.SetAutoReconnect(true);
    Client.SetAutoReconnectInterval(10);
  }

  // An established connection that the peer then closes.
  void LoseEstablishedConnection() {
    Client.Connect();
    Net.Last().AcceptConnect();
    Net.Last().PeerClose();
    Events.Lines.clear();
  }

  // Runs the loop until the next attempt has opened a socket.
  bool NextAttempt(std::chrono::milliseconds aTimeout = 5s) {
    const std::size_t before = Net.Count();
    return platform::RunUntil([&] { return Net.Count() > before; }, aTimeout);
  }

  bool Waiting() const { return Client.ReconnectionState().Challenge && Client.ReconnectionState().TimerEnabled; }

  TScriptedNetwork Net;
  TVxTCPClient Client;
  TClientEvents Events{Client};
};

TEST_F(Reconnection, LimitedAttemptsAgainstAPeerThatStaysDown) {
  Client.SetAutoReconnectAttempts(3);
  LoseEstablishedConnection();
  EXPECT_TRUE(Waiting());
  TLines expected;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    ASSERT_TRUE(NextAttempt());
    EXPECT_EQ(Client.ReconnectionState().Attempt, attempt);
    EXPECT_TRUE(Client.ReconnectionState().Challenge);
    EXPECT_FALSE(Client.ReconnectionState().TimerEnabled);  // reconnecting: the attempt is under way
    Net.Last().FailConnect(kRefused);
    expected.insert(expected.end(),
                    {"reconnect " + std::to_string(attempt), "disconnect 0", TClientEvents::Error(eeConnect, kRefused)});
  }
  EXPECT_EQ(Events.Lines, expected);
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
  EXPECT_FALSE(Client.ReconnectionState().TimerEnabled);
  platform::RunFor(60ms);
  EXPECT_EQ(Events.Lines.size(), expected.size());
}

TEST_F(Reconnection, UnlimitedAttemptsGoOnUntilStopped) {
  Client.SetAutoReconnectAttempts(0);
  LoseEstablishedConnection();
  for (int attempt = 1; attempt <= 12; ++attempt) {
    ASSERT_TRUE(NextAttempt());
    Net.Last().FailLookup(-2);
  }
  EXPECT_TRUE(Events.Has("reconnect 12"));
  EXPECT_TRUE(Waiting());
  Client.StopReconnection();
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
  EXPECT_FALSE(NextAttempt(100ms));
}

TEST_F(Reconnection, SuccessfulAttemptEndsTheCycle) {
  LoseEstablishedConnection();
  ASSERT_TRUE(NextAttempt());
  Net.Last().AcceptConnect();
  EXPECT_EQ(Events.Lines, (TLines{"reconnect 1", "connect", "login-request"}));
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
  EXPECT_TRUE(Client.WatchesConnectionLoss());
  Net.Last().PeerClose();  // a new loss starts a new cycle, numbered from 1 again
  ASSERT_TRUE(NextAttempt());
  EXPECT_EQ(Events.Lines.back(), "reconnect 1");
}

TEST_F(Reconnection, CancelOnTheFirstAttemptEndsTheCycle) {
  Events.CancelAtAttempt = 1;
  const std::size_t sockets = (LoseEstablishedConnection(), Net.Count());
  ASSERT_TRUE(platform::RunUntil([&] { return !Client.ReconnectionState().Challenge; }, 5s));
  EXPECT_EQ(Events.Lines, (TLines{"reconnect 1"}));
  EXPECT_EQ(Net.Count(), sockets);
  EXPECT_FALSE(NextAttempt(100ms));
}

TEST_F(Reconnection, DisconnectWhileWaitingChangesNothing) {
  LoseEstablishedConnection();
  Client.Disconnect();
  EXPECT_TRUE(Waiting());
  ASSERT_TRUE(NextAttempt());
  Net.Last().FailConnect(kRefused);
  EXPECT_TRUE(Waiting());
  Client.StopReconnection();
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
  EXPECT_FALSE(Client.ReconnectionState().TimerEnabled);
}

TEST_F(Reconnection, ConnectWhileWaitingEndsTheCycleAndConnectsNow) {
  LoseEstablishedConnection();
  const std::size_t sockets = Net.Count();
  Client.Connect();
  EXPECT_EQ(Net.Count(), sockets + 1);
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
  EXPECT_FALSE(Client.ReconnectionState().TimerEnabled);
  Net.Last().FailConnect(kRefused);  // a failure of that plain connect is not retried
  EXPECT_FALSE(NextAttempt(100ms));
}

TEST_F(Reconnection, StopDuringAnAttemptLetsItFinish) {
  LoseEstablishedConnection();
  ASSERT_TRUE(NextAttempt());
  Client.StopReconnection();
  Net.Last().FailConnect(kRefused);
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
  EXPECT_FALSE(NextAttempt(100ms));
}

TEST_F(Reconnection, NegativeLimitEndsTheCycleAtOnce) {
  Client.SetAutoReconnectAttempts(-1);
  LoseEstablishedConnection();
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
  EXPECT_FALSE(NextAttempt(100ms));
}

TEST_F(Reconnection, NegativeIntervalLeavesTheCycleSetWithoutTimer) {
  Client.SetAutoReconnectInterval(-5);
  LoseEstablishedConnection();
  EXPECT_TRUE(Client.ReconnectionState().Challenge);
  EXPECT_FALSE(Client.ReconnectionState().TimerEnabled);
  EXPECT_EQ(Net.DiscardedExceptions, 1u);  // the range error, inside the disconnect notification
}

TEST_F(Reconnection, NoCycleWithoutAutoReconnect) {
  Client.SetAutoReconnect(false);
  LoseEstablishedConnection();
  EXPECT_FALSE(Client.ReconnectionState().Challenge);
  EXPECT_FALSE(Client.ReconnectionState().Handle);
}

TEST_F(Reconnection, FailuresInATickLeaveTheLoop) {
  LoseEstablishedConnection();
  Client.SetHost(u"");
  try {
    platform::RunFor(5s);
    FAIL() << "the tick's failure did not reach the loop's caller";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Host not specified");
  }
  EXPECT_TRUE(Client.ReconnectionState().Challenge);
  EXPECT_FALSE(Client.ReconnectionState().TimerEnabled);
  EXPECT_EQ(Events.Lines, (TLines{"reconnect 1"}));
}

TEST_F(Reconnection, DestroyingWhileWaitingEndsTheTimerSilently) {
  auto client = std::make_unique<TVxTCPClient>();
  TClientEvents events(*client);
  client->SetHost(u"h");
  client->SetPort(1);
  client->SetAutoReconnect(true);
  client->SetAutoReconnectInterval(5);
  client->Connect();
  Net.Last().AcceptConnect();
  Net.Last().PeerClose();
  events.Lines.clear();
  client.reset();
  platform::RunFor(40ms);
  EXPECT_TRUE(events.Lines.empty());
}

}  // namespace
}  // namespace kr::test
