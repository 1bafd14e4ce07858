// The socket client against scripted sockets: its identity, its status lines, and the directory commands.
#include <gtest/gtest.h>

#include <regex>

#include "platform/System.h"
#include "rtl/Exceptions.h"
#include "socketclient/uAppUtils.h"
#include "socketclient/uMsgConst.h"
#include "tests/socketclient/StatusLog.h"
#include "tests/support/Platform.h"
#include "tests/support/ScriptedSocket.h"
#include "tests/transport/FrameBytes.h"

namespace kr::test {
namespace {

const std::u16string S(1, MsgSeparator);
const std::u16string L(1, MsgListSeparator);

TEST(SocketClientIdentity, NewClientHasAFreshGuidAndTheProcessFacts) {
  TScriptedNetwork net;
  TSocketClient a;
  TSocketClient b;
  const std::regex registryForm("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
  EXPECT_TRUE(std::regex_match(Utf16ToUtf8(a.ClientGUID()), registryForm)) << Utf16ToUtf8(a.ClientGUID());
  EXPECT_NE(a.ClientGUID(), b.ClientGUID());
  EXPECT_EQ(a.ClientServiceID(), u"");
  EXPECT_EQ(a.ClientUserName(), u"");
  EXPECT_EQ(a.ClientName(), platform::UserName());
  EXPECT_EQ(a.ClientHost(), platform::ComputerName());
  EXPECT_EQ(a.ClientApp(), u"kr_test_socketclient" + std::u16string(test::ExecutableSuffix()));
  EXPECT_FALSE(a.IsConnected());
  EXPECT_TRUE(a.Users().empty());

  EXPECT_TRUE(a.AutoReconnect());
  EXPECT_FALSE(a.KeepAlive());
  EXPECT_EQ(a.Host(), u"localhost");
  EXPECT_EQ(a.Port(), 777);
  EXPECT_EQ(a.KeepAliveInterval(), 15000);
  EXPECT_EQ(a.AutoReconnectInterval(), 10000);
  EXPECT_EQ(a.AutoReconnectAttempts(), 10);
}

TEST(SocketClientIdentity, GuidIsWrittenInRegistryFormMostSignificantDigitFirst) {
  const platform::TGuidBytes guid{0x5D0C9A3E, 0x2B71, 0x4C86, {0x9F, 0x14, 0x0A, 0x6E, 0x3B, 0x7D, 0x2C, 0x58}};
  EXPECT_EQ(GuidToString(guid), u"{5D0C9A3E-2B71-4C86-9F14-0A6E3B7D2C58}");
  EXPECT_EQ(GuidToString({0x0000000A, 0x00B0, 0x0C00, {0, 1, 2, 3, 4, 5, 6, 0xEF}}),
            u"{0000000A-00B0-0C00-0001-0203040506EF}");
}

class SocketClient : public ::testing::Test {
 protected:
  SocketClient() {
    Client.SetHost(u"broker.test");
    Client.SetClientGUID(u"{5D0C9A3E-2B71-4C86-9F14-0A6E3B7D2C58}");
    Client.SetClientHost(u"PC7");
    Client.SetClientApp(u"Host.exe");
    Client.SetClientName(u"user1");
  }

  // Starts and accepts; what that logs stays out of the log.
  TScriptedSocket& Establish() {
    Client.Start();
    Net.Last().AcceptConnect();
    Log.Lines.clear();
    return Net.Last();
  }

  void Command(char16_t aCmd, const std::u16string& aA) { Net.Last().Deliver(DataFrame(aCmd, aA)); }

  TScriptedNetwork Net;
  TSocketClient Client;
  TStatusLog Log{Client};
};

TEST_F(SocketClient, StartLogsInWithItsOwnEntry) {
  Client.Start();
  EXPECT_EQ(Log.Lines, (TLines{"Connecting..."}));
  EXPECT_FALSE(Client.IsConnected());
  Net.Last().AcceptConnect();
  EXPECT_EQ(Log.Lines, (TLines{"Connecting...", "Connected", "AutoReconnect enabled [10000 ms]", "update 1 0",
                               "Login request"}));
  const std::u16string login = u"GUID={5D0C9A3E-2B71-4C86-9F14-0A6E3B7D2C58}" + S + u"Host=PC7" + S +
                               u"App=Host.exe" + S + u"Name=user1" + S;
  EXPECT_EQ(login.size(), 77u);
  EXPECT_EQ(Client.LoginData(), login);
  EXPECT_EQ(Net.Last().Sent(), InternalFrame(u'L', login));

  Net.Last().Deliver(Concat({InternalFrame(u'R', u"who \"are\" you"), InternalFrame(u'A', u"")}));
  EXPECT_EQ(Log.From(5), (TLines{"Login response (Accepted: False / Data: \"who \"are\" you\")",
                                 "Login response (Accepted: True / Data: \"\")"}));
  EXPECT_TRUE(Client.IsConnected());
}

TEST_F(SocketClient, LoginDataCarriesServiceAndUserNameWhenSet) {
  Client.SetClientServiceID(u"SV");
  Client.SetClientUserName(u"Ann");
  EXPECT_EQ(Client.LoginData(), u"GUID={5D0C9A3E-2B71-4C86-9F14-0A6E3B7D2C58}" + S + u"ServiceID=SV" + S +
                                    u"UserName=Ann" + S + u"Host=PC7" + S + u"App=Host.exe" + S + u"Name=user1" + S);
}

TEST_F(SocketClient, StartAndStopOutOfStateOnlyLogTheirLine) {
  Client.Stop();
  EXPECT_EQ(Log.Lines, (TLines{"Disconnecting..."}));
  Establish();
  const std::size_t sockets = Net.Count();
  Client.Start();
  EXPECT_EQ(Log.Lines, (TLines{"Connecting..."}));
  EXPECT_EQ(Net.Count(), sockets);
  EXPECT_TRUE(Client.IsConnected());
}

TEST_F(SocketClient, StartWithoutHostFailsAfterItsLine) {
  Client.SetHost(u"");
  try {
    Client.Start();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Host not specified");
  }
  EXPECT_EQ(Log.Lines, (TLines{"Connecting..."}));
  EXPECT_FALSE(Client.IsConnected());
}

TEST_F(SocketClient, KeepAliveLineNeedsKeepAliveAndReconnectLineNeedsAutoReconnect) {
  Client.SetAutoReconnect(false);
  Establish();
  Client.Stop();
  Log.Lines.clear();
  Client.Start();
  Net.Last().AcceptConnect();
  EXPECT_EQ(Log.Lines, (TLines{"Connecting...", "Connected", "update 1 0", "Login request"}));
}

TEST_F(SocketClient, DirectoryCommands) {
  const std::u16string g1 = u"GUID=G1" + S + u"Host=PC7" + S;
  const std::u16string g2 = u"GUID=G2" + S + u"ServiceID=SV" + S;
  struct TCase {
    const char* Why;
    std::vector<std::pair<char16_t, std::u16string>> Commands;
    std::vector<std::u16string> Guids;
  };
  const TCase cases[] = {
      {"L of the example", {{u'L', g1 + L + g2}}, {u"G1", u"G2"}},
      {"L replaces", {{u'C', u"GUID=X"}, {u'L', g2}}, {u"G2"}},
      {"L empty", {{u'C', u"GUID=X"}, {u'L', u""}}, {}},
      {"L trailing 31 makes no entry", {{u'L', g1 + L}}, {u"G1"}},
      {"L 31 31 makes one empty entry", {{u'L', g1 + L + L + g2}}, {u"G1", u"", u"G2"}},
      {"L lines may also end at CR, LF", {{u'L', u"GUID=A\rGUID=B\nGUID=C\r\n"}}, {u"A", u"B", u"C"}},
      {"C appends, duplicates kept", {{u'C', g1}, {u'C', g2}, {u'C', g1}}, {u"G1", u"G2", u"G1"}},
      {"C of junk is an empty entry", {{u'C', u"junk"}}, {u""}},
      {"D removes the first of a GUID only",
       {{u'C', g1 + u"Name=1" + S}, {u'C', g2}, {u'C', g1 + u"Name=2" + S}, {u'D', u"GUID=G1"}},
       {u"G2", u"G1/2"}},
      {"D compares letter case", {{u'C', u"GUID={ab}"}, {u'D', u"GUID={AB}"}}, {u"{ab}"}},
      {"D of an unknown GUID", {{u'C', g1}, {u'D', u"GUID=G9"}}, {u"G1"}},
      {"D reads a whole entry text", {{u'C', g1}, {u'D', u"host=x" + S + u"guid=G1" + S}}, {}},
  };
  for (const auto& c : cases) {
    Establish();
    for (const auto& [cmd, text] : c.Commands) Command(cmd, text);
    EXPECT_EQ(Guids(Client), c.Guids) << c.Why;
    // One notification per command, each after the change.
    ASSERT_EQ(Log.Lines.size(), c.Commands.size()) << c.Why;
    EXPECT_EQ(Log.Lines.back(), "update 1 " + std::to_string(c.Guids.size())) << c.Why;
    Client.Stop();
  }
}

TEST_F(SocketClient, DirectoryEntriesHoldTheirFields) {
  Establish();
  Command(u'L', u"GUID=G1" + S + u"Host=PC7" + S + L + u"GUID=G2" + S + u"ServiceID=SV" + S);
  ASSERT_EQ(Client.Users().size(), 2u);
  EXPECT_EQ(Client.Users()[0]->Host, u"PC7");
  EXPECT_EQ(Client.Users()[0]->ServiceID, u"");
  EXPECT_EQ(Client.Users()[1]->ServiceID, u"SV");
}

TEST_F(SocketClient, OtherCommandsGoToOnDataUnchanged) {
  Establish();
  const std::u16string envelope = u"FromClientID=A1" + S + u"Body=x" + S;
  Command(u'M', envelope);
  Command(u'c', u"GUID=lower");  // not a directory command
  Command(u'l', u"");
  EXPECT_EQ(Log.Lines, (TLines{"data M " + Utf16ToUtf8(envelope), "data c GUID=lower", "data l "}));
  EXPECT_TRUE(Client.Users().empty());

  Client.OnData = nullptr;
  Command(u'M', u"vanishes");
  EXPECT_EQ(Log.Lines.size(), 3u);
}

TEST_F(SocketClient, StopClearsTheDirectoryOnceWithoutALoss) {
  Establish();
  Command(u'L', u"GUID=G1");
  Log.Lines.clear();
  Client.Stop();
  EXPECT_EQ(Log.Lines, (TLines{"Disconnecting...", "Disconnected", "update 0 0"}));
  EXPECT_FALSE(Client.IsConnected());
}

TEST_F(SocketClient, LossClearsTheDirectoryTwice) {
  Establish();
  Command(u'L', u"GUID=G1");
  Log.Lines.clear();
  std::vector<std::size_t> entriesWhenLogged;
  Client.OnLogClient = [&](const std::u16string& aMsg) {
    Log.Lines.push_back(Utf16ToUtf8(aMsg));
    entriesWhenLogged.push_back(Client.Users().size() + (Client.IsConnected() ? 100 : 0));
  };
  Net.Last().PeerClose();
  EXPECT_EQ(Log.Lines, (TLines{"Disconnected", "update 0 0", "Connection lost!", "update 0 0"}));
  EXPECT_EQ(entriesWhenLogged, (std::vector<std::size_t>{0, 0}));  // cleared and disconnected before each line
}

TEST_F(SocketClient, FailedConnectIsSilentButForTheError) {
  Client.Start();
  Log.Lines.clear();
  Net.Last().FailConnect(111);
  EXPECT_EQ(Log.Lines, (TLines{"update 0 0", "ERROR: " + Utf16ToUtf8(platform::ErrorText(111))}));
}

TEST_F(SocketClient, DestroyingAConnectedClientRaisesNothing) {
  auto client = std::make_unique<TSocketClient>();
  client->SetHost(u"broker.test");
  TStatusLog log(*client);
  client->Start();
  Net.Last().AcceptConnect();
  client->Users().push_back(std::make_unique<TMsgClientInfo>());
  log.Lines.clear();
  client.reset();
  EXPECT_TRUE(log.Lines.empty());
}

}  // namespace
}  // namespace kr::test
