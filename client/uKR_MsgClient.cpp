#include "client/uKR_MsgClient.h"

#include "client/uClientConfig.h"
#include "platform/CodePage.h"
#include "platform/System.h"
#include "rtl/CommaText.h"
#include "rtl/Exceptions.h"
#include "rtl/TextLines.h"
#include "smbios/uSMBIOS.h"
#include "socketclient/uMsgConst.h"
#include "socketclient/uSocketMsg.h"

namespace kr {

namespace {

// Its address names the module this code is linked into: the configuration file sits beside it.
const char kModuleMarker = 0;

}  // namespace

TKR_MsgClient::TKR_MsgClient(const std::u16string& aConfigPath) : FConfigPath(aConfigPath) {
  OnUpdateStatus = [this](void* Sender) { DoUpdateStatus(Sender); };
  OnData = [this](const std::u16string& aCmd, const std::u16string& aData) { DoData(aCmd, aData); };
  // The directory commands reach the directory through the socket client's read handler; noting which one
  // comes lets the index follow an append without a rebuild.
  OnRead = [this, read = std::move(OnRead)](TVxTCPClient* Sender, TVxSocket& Socket, char16_t Cmd,
                                             const std::u16string& A) {
    if (Cmd == u'C') FIndex.Expect(TDirectoryIndex::TChange::Appended);
    if (Cmd == u'D' || Cmd == u'L') FIndex.Expect(TDirectoryIndex::TChange::Any);
    if (read) read(Sender, Socket, Cmd, A);
  };
  LoadConfig();
}

TKR_MsgClient::~TKR_MsgClient() {
  OnUpdateStatus = nullptr;
  OnData = nullptr;
  // A listener's release may call back in: let it find an empty list.
  auto listeners = std::move(FListeners);
  FListeners.clear();
  listeners.clear();
}

HRESULT TKR_MsgClient::QueryInterface(const TGUID& aIID, void** aObj) {
  if (aIID == IKR_MsgClient::IID || aIID == IInterface::IID) {
    *aObj = static_cast<IKR_MsgClient*>(this);
    return S_OK;
  }
  *aObj = nullptr;
  return E_NOINTERFACE;
}

void TKR_MsgClient::LoadConfig() {
  if (FConfigPath.empty()) {
    const std::u16string module = platform::ModuleFileName(&kModuleMarker);
    if (module.empty()) throw EFileError("Cannot find the library's own file name for its configuration file");
    FConfigPath = ConfigFileName(module);
  }
  std::u16string host = Host();
  std::uint16_t port = Port();
  LoadConfigFile(FConfigPath, host, port);
  SetHost(host);
  SetPort(port);
}

// ---- Listener registry and dispatch -------------------------------------------------------------------------

void TKR_MsgClient::AddListener(IInterface* aListener) {
  FListeners.emplace_back(aListener);
  if (!IsConnected()) Start();
}

void TKR_MsgClient::RemoveListener(IInterface* aListener) {
  for (auto it = FListeners.begin(); it != FListeners.end(); ++it) {
    if (it->get() == aListener) {
      // Released after it left the list, so that a release calling back in sees the list as it now is.
      const TIntfPtr<IInterface> removed = std::move(*it);
      FListeners.erase(it);
      break;
    }
  }
  if (FListeners.empty()) Stop();
}

void TKR_MsgClient::DoUpdateStatus(void* /*Sender*/) {
  Index();
  // By position, with the length read afresh: callbacks may add or remove listeners.
  for (std::size_t i = 0; i < FListeners.size(); ++i) {
    const TIntfPtr<IInterface> entry = FListeners[i];
    if (auto listener = entry.Query<IKR_MsgStatusListener>()) listener->StatusChanged();
  }
}

void TKR_MsgClient::DoData(const std::u16string& /*aCmd*/, const std::u16string& aData) {
  // The envelope does not change during the walk, so its text form is made once.
  const std::u16string text = TSocketMsg(aData).Text();
  for (std::size_t i = 0; i < FListeners.size(); ++i) {
    const TIntfPtr<IInterface> entry = FListeners[i];  // keeps a listener that removes itself alive
    if (!entry) continue;
    if (auto listener = entry.Query<IKR_MsgTextListener>()) listener->MsgReceived(text);
    // Every typed check builds its own object: listeners never share a message.
    if (auto listener = entry.Query<IKR_MsgPingListener>()) {
      TIntfPtr<IKR_Msg> msg;
      CreateMsg(*this, text, msg);
      if (auto typed = msg.Query<IKR_MsgPing>()) listener->PingReceived(typed.get());
    }
    if (auto listener = entry.Query<IKR_MsgDBLoginListener>()) {
      TIntfPtr<IKR_Msg> msg;
      CreateMsg(*this, text, msg);
      if (auto typed = msg.Query<IKR_MsgDBLogin>()) listener->DBLoginReceived(typed.get());
    }
    if (auto listener = entry.Query<IKR_MsgAppUpdateListener>()) {
      TIntfPtr<IKR_Msg> msg;
      CreateMsg(*this, text, msg);
      if (auto typed = msg.Query<IKR_MsgAppUpdate>()) listener->AppUpdateReceived(typed.get());
    }
  }
}

// ---- Requests -----------------------------------------------------------------------------------------------

TSocketMsg TKR_MsgClient::NewRequest(const std::u16string& aServiceID, const std::u16string& aStamp,
                                     const std::u16string& aSenderID) {
  TSocketMsg msg(std::u16string{});
  msg.FromClientID = ClientGUID();
  msg.ToServiceID = aServiceID;
  msg.SenderID = aSenderID;
  msg.AddTimeStamp(aStamp);
  return msg;
}

void TKR_MsgClient::SendPing(const std::u16string& aSenderID) {
  TSocketMsg msg = NewRequest(u"KR_BROKER", u"Ping", aSenderID);
  msg.Body = u"PING";
  Send(u'M', msg.Text());
}

void TKR_MsgClient::SendLoginRequest(const std::u16string& aSenderID) {
  TSocketMsg msg = NewRequest(u"KR_LOGIN", u"ReqLogin", aSenderID);
  msg.Body = GetSystemSerialNumber();  // read now, after the stamp, and anew for every request
  Send(u'M', msg.Text());
}

void TKR_MsgClient::SendUpdateRequest(const std::u16string& aBody, const std::u16string& aSenderID) {
  TSocketMsg msg = NewRequest(u"KR_UPDATE", u"ReqUpdate", aSenderID);
  msg.Body = aBody;
  Send(u'M', msg.Text());
}

std::u16string TKR_MsgClient::GetSystemSerialNumber() {
  const smbios::TSMBios table(true);  // the reader lives for this one request
  const smbios::TSystemInformation* info = table.SysInfo();
  return info ? platform::AnsiToUtf16(info->SerialNumberStr()) : std::u16string{};
}

// ---- Directory ----------------------------------------------------------------------------------------------

const TDirectoryIndex& TKR_MsgClient::Index() {
  FIndex.Sync(Users());
  return FIndex;
}

namespace {

TMsgClientInfo* At(const std::vector<TMsgClientInfo*>& aDivision, std::int32_t aIndex) {
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= aDivision.size()) return nullptr;
  return aDivision[static_cast<std::size_t>(aIndex)];
}

}  // namespace

const TMsgClientInfo* TKR_MsgClient::GetClient(std::int32_t aIndex) { return At(Index().Clients(), aIndex); }
std::int32_t TKR_MsgClient::GetClientCount() { return static_cast<std::int32_t>(Index().Clients().size()); }
const TMsgClientInfo* TKR_MsgClient::GetService(std::int32_t aIndex) { return At(Index().Services(), aIndex); }
std::int32_t TKR_MsgClient::GetServiceCount() { return static_cast<std::int32_t>(Index().Services().size()); }

// ---- Parsers ------------------------------------------------------------------------------------------------

TKR_MsgKind TKR_MsgClient::ParseMsgHeader(const std::u16string& aText, TKR_MsgHeader& aHeader) {
  // The header is the envelope under the names the host sees, read by the envelope's own rules.
  TSocketMsg msg(aText);
  aHeader = TKR_MsgHeader{std::move(msg.FromServiceID), std::move(msg.FromClientID), std::move(msg.ToClientIDs),
                          std::move(msg.ToServiceID),   std::move(msg.SenderID),     std::move(msg.TimeStamps),
                          std::move(msg.Body)};
  if (SameTextAscii(aHeader.FromServiceID, u"KR_BROKER")) return mkPing;
  if (SameTextAscii(aHeader.FromServiceID, u"KR_LOGIN")) return mkDBLogin;
  if (SameTextAscii(aHeader.FromServiceID, u"KR_UPDATE")) return mkAppUpdate;
  return mkOther;
}

TKR_MsgDBLoginData TKR_MsgClient::GetDBLoginData(IKR_MsgDBLogin* aMsg) {
  TKR_MsgDBLoginData data;
  if (!aMsg) return data;
  const TIntfPtr<IKR_MsgDBLogin> msg(aMsg);
  const std::vector<std::u16string> items = SplitCommaText(msg->GetHeader().Body);
  static constexpr std::u16string_view kNames[] = {u"Database", u"Username", u"Password"};
  std::u16string values[3];
  ReadNameValues(std::vector<std::u16string_view>(items.begin(), items.end()), kNames, values);
  data.Database = std::move(values[0]);
  data.Username = std::move(values[1]);
  data.Password = std::move(values[2]);
  return data;
}

TKR_MsgAppUpdateData TKR_MsgClient::GetAppUpdateData(IKR_MsgAppUpdate* aMsg) {
  TKR_MsgAppUpdateData data;
  if (!aMsg) return data;
  const TIntfPtr<IKR_MsgAppUpdate> msg(aMsg);
  data.FileStream = msg->GetHeader().Body;
  return data;
}

}  // namespace kr
