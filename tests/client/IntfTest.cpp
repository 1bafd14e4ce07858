// The host kit against the built library: GUIDs and QueryInterface, the slots a host binds to, message
// objects and their reference counts, and the three parsers.
#include <gtest/gtest.h>

#include "intf/uKR_MsgClientIntf.h"
#include "rtl/Utf.h"
#include "tests/client/LoadedClient.h"

namespace kr::test {
namespace {

class Intf : public ::testing::Test {
 protected:
  static TLoadedClient& Lib() {
    static TLoadedClient lib{TLoadedClient::LoopbackConfig(1)};
    return lib;
  }
  IKR_MsgClient& C = Lib().Client();

  TIntfPtr<IKR_Msg> Msg(const std::u16string& aText) {
    TIntfPtr<IKR_Msg> msg;
    CreateMsg(C, aText, msg);
    return msg;
  }
};

TEST_F(Intf, GuidsAreTheFixedOnes) {
  EXPECT_EQ(IKR_MsgClient::IID, (TGUID{0xC1F81D61, 0x77DD, 0x439C, {0xAC, 0xF7, 0x01, 0x32, 0x99, 0x00, 0xF6, 0x03}}));
  EXPECT_EQ(IKR_MsgAppUpdateListener::IID,
            (TGUID{0xF95002D5, 0x6DB1, 0x429C, {0x87, 0x16, 0x6E, 0x9A, 0x25, 0x54, 0xFA, 0x0D}}));
  const TGUID all[] = {IInterface::IID, IKR_MsgClient::IID, IKR_Msg::IID, IKR_MsgPing::IID, IKR_MsgDBLogin::IID,
                       IKR_MsgAppUpdate::IID, IKR_MsgStatusListener::IID, IKR_MsgTextListener::IID,
                       IKR_MsgPingListener::IID, IKR_MsgDBLoginListener::IID, IKR_MsgAppUpdateListener::IID};
  for (std::size_t i = 0; i < std::size(all); ++i)
    for (std::size_t j = i + 1; j < std::size(all); ++j) EXPECT_FALSE(all[i] == all[j]) << i << " " << j;
}

TEST_F(Intf, TheClientIsOneUncountedObject) {
  IKR_MsgClient* second = nullptr;
  Lib().Entry(&second);
  EXPECT_EQ(second, &C);
  EXPECT_EQ(C.AddRef(), -1);
  EXPECT_EQ(C.Release(), -1);
  EXPECT_EQ(C.Release(), -1);

  void* out = &out;
  EXPECT_EQ(C.QueryInterface(IInterface::IID, &out), S_OK);
  EXPECT_EQ(out, static_cast<IInterface*>(&C));
  EXPECT_EQ(C.QueryInterface(IKR_MsgClient::IID, &out), S_OK);
  EXPECT_EQ(out, &C);
  EXPECT_EQ(C.QueryInterface(IKR_Msg::IID, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

TEST_F(Intf, TheEntryReleasesWhatTheVariableHeld) {
  bool freed = false;
  struct TWatched final : TInterfacedObject<IKR_MsgClient> {
    bool* Freed;
    explicit TWatched(bool* a) : Freed(a) {}
    ~TWatched() override { *Freed = true; }
    void AddListener(IInterface*) override {}
    void RemoveListener(IInterface*) override {}
    void SendPing(const std::u16string&) override {}
    void SendLoginRequest(const std::u16string&) override {}
    void SendUpdateRequest(const std::u16string&, const std::u16string&) override {}
    TMsgClientInfo* GetClient(std::int32_t) override { return nullptr; }
    std::int32_t GetClientCount() override { return 0; }
    TMsgClientInfo* GetService(std::int32_t) override { return nullptr; }
    std::int32_t GetServiceCount() override { return 0; }
    TKR_MsgKind ParseMsgHeader(const std::u16string&, TKR_MsgHeader&) override { return mkOther; }
    TKR_MsgDBLoginData GetDBLoginData(IKR_MsgDBLogin*) override { return {}; }
    TKR_MsgAppUpdateData GetAppUpdateData(IKR_MsgAppUpdate*) override { return {}; }
  };
  IKR_MsgClient* variable = new TWatched(&freed);
  variable->AddRef();
  Lib().Entry(&variable);
  EXPECT_TRUE(freed);
  EXPECT_EQ(variable, &C);
}

// A host compiled apart binds by slot number; these calls go through the raw table, not through the names.
TEST_F(Intf, SlotsAreInTheFixedOrder) {
  void** table = *reinterpret_cast<void***>(&C);
  using TCount = std::int32_t (*)(IKR_MsgClient*);
  using TAt = TMsgClientInfo* (*)(IKR_MsgClient*, std::int32_t);
  using TParse = TKR_MsgKind (*)(IKR_MsgClient*, const std::u16string&, TKR_MsgHeader&);
  EXPECT_EQ(reinterpret_cast<TCount>(table[1])(&C), -1);  // AddRef
  EXPECT_EQ(reinterpret_cast<TCount>(table[9])(&C), 0);   // GetClientCount
  EXPECT_EQ(reinterpret_cast<TAt>(table[10])(&C, 0), nullptr);  // GetService
  TKR_MsgHeader header;
  EXPECT_EQ(reinterpret_cast<TParse>(table[12])(&C, u"FromServiceID=KR_UPDATE\x1d" u"Body=b\x1d", header),
            mkAppUpdate);
  EXPECT_EQ(header.Body, u"b");
}

TEST_F(Intf, CreateMsgBuildsTheClassOfTheKind) {
  struct TCase {
    std::u16string From;
    TKR_MsgKind Kind;
    bool Ping, Login, Update;
  };
  const TCase cases[] = {{u"KR_BROKER", mkPing, true, false, false}, {u"kr_login", mkDBLogin, false, true, false},
                         {u"Kr_Update", mkAppUpdate, false, false, true}, {u"KR_BROKERX", mkOther, false, false, false},
                         {u"", mkOther, false, false, false}};
  for (const TCase& c : cases) {
    const std::u16string text = u"FromServiceID=" + c.From + u"\x1d" u"Body=B\x1d";
    TKR_MsgHeader header;
    EXPECT_EQ(C.ParseMsgHeader(text, header), c.Kind);
    auto msg = Msg(text);
    ASSERT_TRUE(msg);
    EXPECT_EQ(bool(msg.Query<IKR_MsgPing>()), c.Ping);
    EXPECT_EQ(bool(msg.Query<IKR_MsgDBLogin>()), c.Login);
    EXPECT_EQ(bool(msg.Query<IKR_MsgAppUpdate>()), c.Update);
    EXPECT_EQ(msg.Query<IInterface>().get(), msg.Query<IInterface>().get());
    EXPECT_EQ(msg->GetHeader().Body, u"B");
  }
}

TEST_F(Intf, MessagesLiveAsLongAsAReferenceAndNoLonger) {
  auto msg = Msg(u"FromServiceID=KR_LOGIN\x1d" u"Body=Database=d\x1d");
  auto login = msg.Query<IKR_MsgDBLogin>();
  ASSERT_TRUE(login);
  EXPECT_EQ(login->GetData().Database, u"d");
  msg.Clear();
  IKR_MsgDBLogin* const raw = login.get();
  EXPECT_EQ(raw->AddRef(), 2);
  login.Clear();
  EXPECT_EQ(raw->Release(), 0);  // the last reference: the object frees itself (LSan reports it otherwise)
}

TEST_F(Intf, HeaderAndDataAreCopies) {
  auto msg = Msg(u"FromServiceID=KR_BROKER\x1d" u"Body=PING\x1d");
  auto ping = msg.Query<IKR_MsgPing>();
  TKR_MsgHeader first = ping->GetHeader();
  first.Body = u"changed";
  EXPECT_EQ(ping->GetHeader().Body, u"PING");
  EXPECT_EQ(ping->GetHeader(), ping->GetHeader());
  EXPECT_EQ(ping->GetData().Text, ping->GetHeader().Body);
}

TEST_F(Intf, ParseMsgHeaderReadsTheSevenFieldsAndNothingElse) {
  TKR_MsgHeader header{u"old", u"old", u"old", u"old", u"old", u"old", u"old"};
  EXPECT_EQ(C.ParseMsgHeader(u"", header), mkOther);
  EXPECT_EQ(header, TKR_MsgHeader{});

  const std::u16string all =
      u"fromserviceid=S\x1d" u"FromClientID=C\x1d" u"ToClientIDs=T\x1d" u"ToServiceID=U\x1d" u"SenderID=7\x1d"
      u"TimeStamps=Ping=1\x1d" u"Body=a=b\r\n" u"Body=second\x1d" u"Body =x\x1d" u"SenderID=8\x1d";
  EXPECT_EQ(C.ParseMsgHeader(all, header), mkOther);
  EXPECT_EQ(header, (TKR_MsgHeader{u"S", u"C", u"T", u"U", u"7", u"Ping=1", u"a=b"}));
}

TEST_F(Intf, LoginBodyIsCommaText) {
  struct TCase {
    std::u16string Body;
    TKR_MsgDBLoginData Data;
  };
  const TCase cases[] = {
      {u"Database=db,Username=u,Password=p", {u"db", u"u", u"p"}},
      {u"Database=my db,Username=u", {u"my", u"u", u""}},
      {u"\"Database=my db, two\",\"Password=a\"\"b\"", {u"my db, two", u"", u"a\"b"}},
      {u"  password=p ,\tUSERNAME=u\r\n,Database=", {u"", u"u", u"p"}},
      {u"Database=\"my db\"", {u"\"my", u"", u""}},
      {u"Database=a,Database=b", {u"a", u"", u""}},
      {u"no items here", {}},
  };
  for (const TCase& c : cases) {
    auto msg = Msg(u"FromServiceID=KR_LOGIN\x1d" u"Body=" + c.Body + u"\x1d");
    EXPECT_EQ(msg.Query<IKR_MsgDBLogin>()->GetData(), c.Data) << Utf16ToUtf8(c.Body);
  }
}

TEST_F(Intf, UpdateBodyIsTakenWhole) {
  auto msg = Msg(u"FromServiceID=KR_UPDATE\x1d" u"Body=a,b=c \"d\"\x1d");
  const auto data = msg.Query<IKR_MsgAppUpdate>()->GetData();
  EXPECT_EQ(data, (TKR_MsgAppUpdateData{u"", u"a,b=c \"d\"", u""}));
  EXPECT_EQ(C.GetAppUpdateData(nullptr), TKR_MsgAppUpdateData{});
  EXPECT_EQ(C.GetDBLoginData(nullptr), TKR_MsgDBLoginData{});
}

}  // namespace
}  // namespace kr::test
