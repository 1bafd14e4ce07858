// The reference broker with real socket clients on 127.0.0.1: directory, routing, services, bad clients.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/MessageLoop.h"
#include "rtl/Base64.h"
#include "rtl/Exceptions.h"
#include "rtl/Utf.h"
#include "socketclient/uMsgConst.h"
#include "socketclient/uSocketClient.h"
#include "socketclient/uSocketMsg.h"
#include "tests/transport/FrameBytes.h"
#include "tools/krbroker/Broker.h"

namespace kr::broker {
namespace {

using namespace std::chrono_literals;

// A socket client that keeps every message it got.
struct TTestClient {
  explicit TTestClient(std::uint16_t aPort, const std::u16string& aApp) {
    Client.SetHost(u"127.0.0.1");
    Client.SetPort(aPort);
    Client.SetClientApp(aApp);
    Client.OnData = [this](const std::u16string&, const std::u16string& aData) { Messages.emplace_back(aData); };
    Client.OnLogClient = [this](const std::u16string& aLine) { Lines.push_back(Utf16ToUtf8(aLine)); };
  }
  std::size_t DirectorySize() const { return Client.Users().size(); }
  bool Logged(const std::string& aPrefix) const {
    return std::any_of(Lines.begin(), Lines.end(), [&](const std::string& l) { return l.rfind(aPrefix, 0) == 0; });
  }
  TSocketMsg Request(const std::u16string& aService, const std::u16string& aBody) const {
    TSocketMsg msg;
    msg.FromClientID = Client.ClientGUID();
    msg.ToServiceID = aService;
    msg.SenderID = u"7";
    msg.AddTimeStamp(u"Req");
    msg.Body = aBody;
    return msg;
  }

  TSocketClient Client;
  std::vector<TSocketMsg> Messages;
  std::vector<std::string> Lines;
};

class Broker : public ::testing::Test {
 protected:
  Broker() {
    Folder = std::filesystem::temp_directory_path() / ("krbroker-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Folder / "updates");
    std::ofstream(Folder / "updates" / "app.cfg", std::ios::binary) << "Version=2,Channel=\"beta\"\nline two";
    std::ofstream(Folder / "secret.txt") << "outside the folder";
    TBrokerConfig config;
    config.Logins.Add(u"SN-1", {u"sales", u"app user", u"p\"w,1"});
    config.Updates = TUpdateStore(Folder / "updates");
    config.Refuse.push_back({u"App", u"banned.exe"});
    config.MaxQueuedBytes = 1 << 20;
    std::ofstream(Folder / "updates" / "big.bin", std::ios::binary) << std::string(2 << 20, 'x');
    config.Log = [this](const std::string& aLine) {
      std::lock_guard<std::mutex> lock(LogLock);
      Log.push_back(aLine);
    };
    Server = std::make_unique<TBroker>(std::move(config));
    Port = Server->Start(0);
  }
  ~Broker() override {
    Server->Stop();
    std::filesystem::remove_all(Folder);
  }

  bool Until(const std::function<bool()>& aDone) { return platform::RunUntil(aDone, 10s); }
  bool Connect(TTestClient& aClient) {
    aClient.Client.Start();
    return Until([&] { return aClient.DirectorySize() > 0; });
  }
  std::string AllLog() {
    std::lock_guard<std::mutex> lock(LogLock);
    std::string all;
    for (const auto& line : Log) all += line + "\n";
    return all;
  }

  std::filesystem::path Folder;
  std::unique_ptr<TBroker> Server;
  std::uint16_t Port = 0;
  std::mutex LogLock;
  std::vector<std::string> Log;
};

TEST_F(Broker, DirectoryHasTheServicesAndFollowsJoinsAndLeaves) {
  TTestClient first(Port, u"first.exe");
  ASSERT_TRUE(Connect(first));
  EXPECT_TRUE(first.Logged("Login response (Accepted: True"));
  ASSERT_EQ(first.DirectorySize(), 4u);  // three services, then itself
  EXPECT_EQ(first.Client.Users()[0]->ServiceID, u"KR_BROKER");
  EXPECT_EQ(first.Client.Users()[1]->ServiceID, u"KR_LOGIN");
  EXPECT_EQ(first.Client.Users()[2]->ServiceID, u"KR_UPDATE");
  EXPECT_EQ(first.Client.Users()[3]->GUID, first.Client.ClientGUID());

  auto second = std::make_unique<TTestClient>(Port, u"second.exe");
  ASSERT_TRUE(Connect(*second));
  EXPECT_EQ(second->DirectorySize(), 5u);
  ASSERT_TRUE(Until([&] { return first.DirectorySize() == 5; }));
  EXPECT_EQ(first.Client.Users()[4]->App, u"second.exe");

  second.reset();  // its connection closes
  ASSERT_TRUE(Until([&] { return first.DirectorySize() == 4; }));
  EXPECT_EQ(Server->Directory().size(), 4u);
}

TEST_F(Broker, ServicesAnswer) {
  TTestClient client(Port, u"host.exe");
  ASSERT_TRUE(Connect(client));
  client.Client.Send(u'M', client.Request(u"KR_BROKER", u"PING").Text());
  client.Client.Send(u'M', client.Request(u"KR_LOGIN", u"  SN-1 ").Text());
  client.Client.Send(u'M', client.Request(u"KR_UPDATE", u"app.cfg").Text());
  client.Client.Send(u'M', client.Request(u"KR_UPDATE", u"../secret.txt").Text());
  ASSERT_TRUE(Until([&] { return client.Messages.size() == 4; }));

  const TSocketMsg& pong = client.Messages[0];
  EXPECT_EQ(pong.FromServiceID, u"KR_BROKER");
  EXPECT_EQ(pong.FromClientID, client.Client.Users()[0]->GUID);
  EXPECT_EQ(pong.ToClientIDs, client.Client.ClientGUID());
  EXPECT_EQ(pong.SenderID, u"7");
  EXPECT_EQ(pong.Body, u"PONG");
  EXPECT_EQ(pong.TimeStamps.rfind(u"Req=", 0), 0u);
  EXPECT_NE(pong.TimeStamps.find(u";KR_BROKER="), std::u16string::npos);

  EXPECT_EQ(client.Messages[1].FromServiceID, u"KR_LOGIN");
  EXPECT_EQ(client.Messages[1].Body, u"Database=sales,\"Username=app user\",\"Password=p\"\"w,1\"");
  EXPECT_EQ(client.Messages[2].FromServiceID, u"KR_UPDATE");
  EXPECT_EQ(Base64Decode(Utf16ToUtf8(client.Messages[2].Body)), "Version=2,Channel=\"beta\"\nline two");
  EXPECT_EQ(client.Messages[3].Body, u"");                              // nothing outside the folder
  const std::string log = AllLog();
  EXPECT_NE(log.find("refused: not a plain file name"), std::string::npos);
  EXPECT_EQ(log.find("p\"w,1"), std::string::npos) << "a password in the log";
}

TEST_F(Broker, RoutesToNamedClientsAndOnlyInTheSendersOwnName) {
  TTestClient a(Port, u"a.exe"), b(Port, u"b.exe"), c(Port, u"c.exe");
  ASSERT_TRUE(Connect(a) && Connect(b) && Connect(c));
  TSocketMsg note;
  note.FromClientID = a.Client.ClientGUID();
  note.ToClientIDs = b.Client.ClientGUID() + u"," + c.Client.ClientGUID();
  note.Body = u"hello";
  a.Client.Send(u'M', note.Text());
  ASSERT_TRUE(Until([&] { return b.Messages.size() == 1 && c.Messages.size() == 1; }));
  EXPECT_EQ(b.Messages[0], note);

  note.FromClientID = c.Client.ClientGUID();  // a speaking for c
  note.ToClientIDs = b.Client.ClientGUID();
  a.Client.Send(u'M', note.Text());
  a.Client.Send(u'M', a.Request(u"KR_BROKER", u"PING").Text());
  ASSERT_TRUE(Until([&] { return a.Messages.size() == 1; }));  // the ping after it was answered
  platform::RunFor(20ms);
  EXPECT_EQ(b.Messages.size(), 1u);
  EXPECT_NE(AllLog().find("in the name of"), std::string::npos);
}

TEST_F(Broker, RefusesByRuleAndTwiceTheSameGuid) {
  TTestClient banned(Port, u"banned.exe");
  banned.Client.Start();
  ASSERT_TRUE(Until([&] { return banned.Logged("Login response (Accepted: False"); }));
  EXPECT_TRUE(banned.Logged("Login response (Accepted: False / Data: \"Login refused: App banned.exe is not admitted\")"));

  TTestClient one(Port, u"one.exe"), twin(Port, u"twin.exe");
  twin.Client.SetClientGUID(one.Client.ClientGUID());
  ASSERT_TRUE(Connect(one));
  twin.Client.Start();
  ASSERT_TRUE(Until([&] { return twin.Logged("Login response (Accepted: False"); }));
  EXPECT_EQ(twin.DirectorySize(), 0u);
  EXPECT_EQ(Server->Directory().size(), 4u);
}

TEST_F(Broker, ClientSendingBadFramesIsDroppedAndTheOthersCarryOn) {
  TTestClient good(Port, u"good.exe");
  ASSERT_TRUE(Connect(good));
  auto raw = platform::CreateClientSocket();
  bool closed = false;
  raw->OnDisconnect = [&] { closed = true; };
  raw->SetHost(u"127.0.0.1");
  raw->SetPort(Port);
  raw->Open();
  ASSERT_TRUE(Until([&] { return raw->Connected(); }));
  raw->SendStream({'G', 'E', 'T', ' ', '/'});
  ASSERT_TRUE(Until([&] { return closed; }));
  EXPECT_NE(AllLog().find("sent bad frames (Error on buffer reading (Content does not start with ident char)); dropped"),
            std::string::npos);
  good.Client.Send(u'M', good.Request(u"KR_BROKER", u"PING").Text());
  ASSERT_TRUE(Until([&] { return good.Messages.size() == 1; }));
  EXPECT_TRUE(good.Client.IsConnected());
}


TEST_F(Broker, ClientsCannotSpeakAsTheBrokerOrItsServices) {
  TTestClient a(Port, u"a.exe"), b(Port, u"b.exe");
  ASSERT_TRUE(Connect(a) && Connect(b));
  ASSERT_TRUE(Until([&] { return a.DirectorySize() == 5; }));
  // A directory list addressed to b: b gets it as a message, its directory stays the broker's.
  TSocketMsg forged;
  forged.FromClientID = a.Client.ClientGUID();
  forged.ToClientIDs = b.Client.ClientGUID();
  forged.Body = u"x";
  a.Client.Send(u'L', forged.Text() + u"\x1fGUID=FAKE\x1dServiceID=KR_LOGIN\x1d");
  ASSERT_TRUE(Until([&] { return b.Messages.size() == 1; }));
  EXPECT_EQ(b.DirectorySize(), 5u);
  // A message that claims to come from the login service is not passed on.
  forged.FromServiceID = u"KR_LOGIN";
  a.Client.Send(u'M', forged.Text());
  a.Client.Send(u'M', a.Request(u"KR_BROKER", u"PING").Text());
  ASSERT_TRUE(Until([&] { return a.Messages.size() == 1; }));
  platform::RunFor(20ms);
  EXPECT_EQ(b.Messages.size(), 1u);
  EXPECT_NE(AllLog().find("as the service KR_LOGIN; ignored"), std::string::npos);

  // Identities are taken once whatever their letter case, and services' names are reserved.
  struct TCase {
    std::u16string GUID;
    std::u16string ServiceID;
  };
  std::u16string lower = a.Client.ClientGUID();
  for (auto& c : lower) c = static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + 32 : c);
  for (const TCase& c : {TCase{lower, u""}, TCase{u"{NEW}", u"kr_login"}}) {
    TTestClient impostor(Port, u"impostor.exe");
    impostor.Client.SetClientGUID(c.GUID);
    impostor.Client.SetClientServiceID(c.ServiceID);
    impostor.Client.Start();
    ASSERT_TRUE(Until([&] { return impostor.Logged("Login response (Accepted: False"); }));
  }
  EXPECT_EQ(Server->Directory().size(), 5u);
}

TEST_F(Broker, DirectoryListsClientsInLoginOrderForEveryone) {
  // The first connection logs in second: the order is by login, not by connection.
  auto raw = platform::CreateClientSocket();
  raw->SetHost(u"127.0.0.1");
  raw->SetPort(Port);
  raw->Open();
  ASSERT_TRUE(Until([&] { return raw->Connected(); }));
  TTestClient a(Port, u"a.exe");
  ASSERT_TRUE(Connect(a));
  raw->SendStream(BuildFrame(u'L', u"GUID={RAW}\x1d" u"App=raw.exe\x1d", true));
  ASSERT_TRUE(Until([&] { return a.DirectorySize() == 5; }));
  TTestClient b(Port, u"b.exe");
  ASSERT_TRUE(Connect(b));
  ASSERT_TRUE(Until([&] { return a.DirectorySize() == 6; }));
  for (const TTestClient* peer : {&a, &b}) {
    ASSERT_EQ(peer->DirectorySize(), 6u);
    EXPECT_EQ(peer->Client.Users()[3]->App, u"a.exe");
    EXPECT_EQ(peer->Client.Users()[4]->App, u"raw.exe");
    EXPECT_EQ(peer->Client.Users()[5]->App, u"b.exe");
  }
}

TEST_F(Broker, BoundsWhatAClientCanMakeItHold) {
  // Before login only small frames are taken.
  auto raw = platform::CreateClientSocket();
  bool closed = false;
  raw->OnDisconnect = [&] { closed = true; };
  raw->SetHost(u"127.0.0.1");
  raw->SetPort(Port);
  raw->Open();
  ASSERT_TRUE(Until([&] { return raw->Connected(); }));
  raw->SendStream(BuildFrame(u'M', std::u16string(100000, u'x'), false));
  ASSERT_TRUE(Until([&] { return closed; }));
  EXPECT_NE(AllLog().find("exceeds the limit of 65536 bytes"), std::string::npos);

  // Replies pile up only so far for a client that does not read them.
  TTestClient reader(Port, u"reader.exe");
  ASSERT_TRUE(Connect(reader));
  reader.Client.Send(u'M', reader.Request(u"KR_UPDATE", u"big.bin").Text());
  ASSERT_TRUE(Until([&] { return !reader.Client.IsConnected(); }));
  EXPECT_NE(AllLog().find("does not read what is sent to it"), std::string::npos);
}

TEST_F(Broker, StartFailsClearlyWhenThePortIsTaken) {
  TBroker second{TBrokerConfig{}};
  try {
    second.Start(Port);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot listen on 127.0.0.1:" + std::to_string(Port)), std::string::npos);
  }
}

}  // namespace
}  // namespace kr::broker
