// Inbound messages and notices from the loopback broker peer to the host's listeners, and the requests back.
#include <gtest/gtest.h>

#include <regex>

#include "rtl/Utf.h"
#include "tests/client/LoadedClient.h"
#include "tests/client/Recorder.h"
#include "tools/krbroker/BrokerPeer.h"
#include "transport/VxFrame.h"

namespace kr::test {
namespace {

using TLines = std::vector<std::string>;

std::u16string Envelope(const std::u16string& aFromService, const std::u16string& aBody) {
  return u"FromServiceID=" + aFromService + u"\x1d" u"FromClientID={S}\x1d" u"Body=" + aBody + u"\x1d";
}

class Dispatch : public ::testing::Test {
 protected:
  Dispatch() : Port(Peer.Start()), Lib(TLoadedClient::LoopbackConfig(Port)) {}

  IKR_MsgClient& C() { return Lib.Client(); }

  TIntfPtr<TRecorder> Listener(std::string aName, unsigned aListens) {
    auto r = NewRecorder(std::move(aName), aListens);
    r->Client = &C();
    r->Log = &Log;
    return r;
  }
  // Registers aFirst and waits until the peer has the login.
  void Connect(TRecorder& aFirst) {
    C().AddListener(aFirst.Intf());
    ASSERT_TRUE(Lib.RunUntil([&] { return Peer.FrameCount() >= 1; }));
  }
  // Sends one data command and runs the loop until the log has grown by aLines lines.
  void Deliver(char16_t aCmd, const std::u16string& aA, std::size_t aLines) {
    const std::size_t want = Log.size() + aLines;
    Peer.Send(0, aCmd, aA);
    EXPECT_TRUE(Lib.RunUntil([&] { return Log.size() >= want; })) << Log.size() << " < " << want;
  }
  TLines Take() { return std::exchange(Log, {}); }

  broker::TBrokerPeer Peer;
  std::uint16_t Port;
  TLoadedClient Lib;
  TLines Log;
};

TEST_F(Dispatch, EachKindReachesItsListenersAndEveryTextListener) {
  auto all = Listener("all", lsText | lsPing | lsLogin | lsUpdate);
  auto ping = Listener("ping", lsPing);
  auto login = Listener("login", lsLogin);
  auto update = Listener("update", lsUpdate);
  auto none = Listener("none", 0);
  Connect(*none);
  for (auto* l : {&all, &ping, &login, &update}) C().AddListener((*l)->Intf());

  Deliver(u'M', Envelope(u"KR_BROKER", u"PING"), 3);
  Deliver(u'M', Envelope(u"kr_login", u"Database=db,Username=u,Password=p"), 3);
  Deliver(u'M', Envelope(u"KR_UPDATE", u"a,b=c"), 3);
  Deliver(u'X', Envelope(u"elsewhere", u"plain"), 1);
  EXPECT_EQ(Take(), (TLines{"all: text PING", "all: ping PING", "ping: ping PING",
                            "all: text Database=db,Username=u,Password=p", "all: login db|u|p", "login: login db|u|p",
                            "all: text a,b=c", "all: update a,b=c", "update: update a,b=c", "all: text plain"}));
  // The text is the envelope made anew, not the bytes as they came.
  EXPECT_EQ(all->LastText, u"FromClientID={S}\x1d" u"FromServiceID=elsewhere\x1d" u"Body=plain\x1d");
  // Listeners never share a message object, and one they keep outlives its callback.
  EXPECT_NE(all->Kept.get(), update->Kept.get());
  EXPECT_EQ(update->Kept.Query<IKR_MsgAppUpdate>()->GetData().FileStream, u"a,b=c");
  for (auto* l : {&none, &all, &ping, &login, &update}) C().RemoveListener((*l)->Intf());
}

// The walk goes by position and reads the length afresh: a listener that removes itself makes the next one
// miss this message; one added during the walk is reached in it.
TEST_F(Dispatch, CallbacksMayChangeTheList) {
  auto a = Listener("a", lsText);
  auto b = Listener("b", lsText);
  auto c = Listener("c", lsText);
  auto late = Listener("late", lsText);
  bool aFreed = false;
  a->Freed = &aFreed;
  Connect(*a);
  C().AddListener(b->Intf());
  C().AddListener(c->Intf());
  TRecorder* rawA = a.get();
  a->OnCall = [&](TRecorder& self, const std::string&) {
    C().RemoveListener(self.Intf());
    self.Lines.push_back(aFreed ? "freed" : "alive");
  };
  c->OnCall = [&](TRecorder&, const std::string&) {
    if (c->Lines.size() == 1) C().AddListener(late->Intf());
  };
  a.Clear();
  Deliver(u'M', Envelope(u"", u"1"), 3);
  EXPECT_EQ(Take(), (TLines{"a: text 1", "c: text 1", "late: text 1"}));
  EXPECT_TRUE(aFreed);  // released once its callback was over, not under it
  static_cast<void>(rawA);
  Deliver(u'M', Envelope(u"", u"2"), 3);
  EXPECT_EQ(Take(), (TLines{"b: text 2", "c: text 2", "late: text 2"}));
  for (auto* l : {&b, &c, &late}) C().RemoveListener((*l)->Intf());
}

// An exception from a callback ends the handler for that message only.
TEST_F(Dispatch, AThrowingListenerEndsThatDelivery) {
  auto thrower = Listener("thrower", lsText | lsPing);
  auto after = Listener("after", lsText);
  Connect(*thrower);
  C().AddListener(after->Intf());
  thrower->OnCall = [](TRecorder& self, const std::string&) {
    if (self.Lines.size() == 1) throw std::runtime_error("host failure");
  };
  Deliver(u'M', Envelope(u"KR_BROKER", u"1"), 1);
  Lib.RunFor(std::chrono::milliseconds(50));
  Deliver(u'M', Envelope(u"KR_BROKER", u"2"), 3);
  EXPECT_EQ(Take(), (TLines{"thrower: text 1", "thrower: text 2", "thrower: ping 2", "after: text 2"}));
  C().RemoveListener(thrower->Intf());
  C().RemoveListener(after->Intf());
}

TEST_F(Dispatch, TwiceAddedIsCalledTwiceAndNeedsTwoRemovals) {
  auto twice = Listener("twice", lsText);
  Connect(*twice);
  C().AddListener(twice->Intf());
  Deliver(u'M', Envelope(u"", u"x"), 2);
  EXPECT_EQ(Take(), (TLines{"twice: text x", "twice: text x"}));
  C().RemoveListener(twice->Intf());
  Lib.RunFor(std::chrono::milliseconds(20));
  EXPECT_EQ(Peer.OpenCount(), 1u);
  C().RemoveListener(twice->Intf());
  EXPECT_TRUE(Lib.RunUntil([&] { return Peer.OpenCount() == 0; }));
}

// Status listeners read the directory back; the reads go by division.
TEST_F(Dispatch, StatusListenersSeeTheDirectory) {
  auto status = Listener("status", lsStatus);
  std::vector<std::string> seen;
  status->OnCall = [&](TRecorder&, const std::string&) {
    std::string line = std::to_string(C().GetClientCount()) + "/" + std::to_string(C().GetServiceCount());
    for (std::int32_t i = 0; C().GetClient(i); ++i) line += " " + Utf16ToUtf8(C().GetClient(i)->GUID);
    for (std::int32_t i = 0; C().GetService(i); ++i) line += " " + Utf16ToUtf8(C().GetService(i)->GUID);
    seen.push_back(line);
  };
  Connect(*status);
  ASSERT_TRUE(Lib.RunUntil([&] { return !seen.empty(); }));  // the connect
  Deliver(u'L', u"GUID=G1\x1d\x1fGUID=G2\x1dServiceID=SV\x1d\x1fGUID=G3\x1d", 1);
  EXPECT_EQ(C().GetClient(1)->GUID, u"G3");
  EXPECT_EQ(C().GetService(0)->GUID, u"G2");
  EXPECT_EQ(C().GetService(1), nullptr);
  EXPECT_EQ(C().GetClient(-1), nullptr);
  EXPECT_EQ(C().GetClient(2), nullptr);
  Deliver(u'C', u"GUID=G4\x1dServiceID=S2\x1d", 1);
  Deliver(u'C', u"GUID=G5\x1d", 1);
  Deliver(u'D', u"GUID=G1\x1d", 1);
  Deliver(u'L', u"GUID=G6\x1d", 1);
  EXPECT_EQ(seen, (TLines{"0/0", "2/1 G1 G3 G2", "2/2 G1 G3 G2 G4", "3/2 G1 G3 G5 G2 G4", "2/2 G3 G5 G2 G4", "1/0 G6"}));
  Peer.Close(0);
  EXPECT_TRUE(Lib.RunUntil([&] { return C().GetClientCount() == 0; }));
  C().RemoveListener(status->Intf());
}

// Requests reach the broker byte for byte; only the time stamp's number is the client's own.
TEST_F(Dispatch, RequestsReachTheBroker) {
  auto l = Listener("l", 0);
  EXPECT_THROW(C().SendPing(u"early"), std::exception);
  Connect(*l);
  const std::u16string login = Peer.Frames()[0].A;
  const std::u16string guid = login.substr(5, 38);
  ASSERT_EQ(login.substr(0, 5), u"GUID=");

  C().SendPing(u"");
  C().SendUpdateRequest(u"the body", u"sender 7");
  ASSERT_TRUE(Lib.RunUntil([&] { return Peer.FrameCount() == 3; }));
  const auto frames = Peer.Frames();
  const std::regex stamp("TimeStamps=(Ping|ReqUpdate)=(0|[1-9][0-9]{0,7})\x1d");
  std::smatch m;
  const std::string ping = Utf16ToUtf8(frames[1].A);
  ASSERT_TRUE(std::regex_search(ping, m, stamp)) << ping;
  const std::u16string pingText = u"FromClientID=" + guid + u"\x1dToServiceID=KR_BROKER\x1dTimeStamps=Ping=" +
                                  Utf8ToUtf16(m[2].str()) + u"\x1d" u"Body=PING\x1d";
  const std::string update = Utf16ToUtf8(frames[2].A);
  ASSERT_TRUE(std::regex_search(update, m, stamp)) << update;
  const std::u16string updateText = u"FromClientID=" + guid +
                                    u"\x1dToServiceID=KR_UPDATE\x1dSenderID=sender 7\x1dTimeStamps=ReqUpdate=" +
                                    Utf8ToUtf16(m[2].str()) + u"\x1d" u"Body=the body\x1d";
  std::vector<std::uint8_t> expected = BuildFrame(u'M', pingText, false);
  const auto second = BuildFrame(u'M', updateText, false);
  expected.insert(expected.end(), second.begin(), second.end());
  const auto received = Peer.Received(0);
  ASSERT_GE(received.size(), expected.size());
  EXPECT_EQ(std::vector<std::uint8_t>(received.end() - static_cast<std::ptrdiff_t>(expected.size()), received.end()),
            expected);
  C().RemoveListener(l->Intf());
}

struct TLoud final : TInterfacedObject<IKR_MsgTextListener> {
  void MsgReceived(const std::u16string&) override {}
  ~TLoud() override { std::fputs("listener released\n", stderr); }
};

[[noreturn]] void RegisterAndExit() {
  TLoadedClient lib("HOST=\r\n");
  TIntfPtr<IKR_MsgTextListener> listener(new TLoud);
  try {
    lib.Client().AddListener(listener.get());  // "Host not specified", registered all the same
  } catch (const std::exception&) {
  }
  listener.Clear();
  std::exit(0);
}

// Unloading (here: the end of the process) releases every listener still registered.
TEST(Unload, ReleasesTheListeners) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RegisterAndExit(), ::testing::ExitedWithCode(0), "listener released");
}

}  // namespace
}  // namespace kr::test
