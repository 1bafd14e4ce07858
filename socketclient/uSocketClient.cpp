#include "socketclient/uSocketClient.h"

#include <algorithm>
#include <string_view>

#include "rtl/TextLines.h"
#include "rtl/Utf.h"
#include "socketclient/uAppUtils.h"
#include "socketclient/uMsgConst.h"
#include "transport/VxRaise.h"

namespace kr {

namespace {

constexpr std::uint16_t kDefaultPort = 777;
constexpr char16_t kDefaultHost[] = u"localhost";

std::u16string Decimal(std::int32_t aValue) { return Utf8ToUtf16(std::to_string(aValue)); }

}  // namespace

TSocketClient::TSocketClient() {
  SetAutoReconnect(true);
  SetKeepAlive(false);
  SetHost(kDefaultHost);
  SetPort(kDefaultPort);
  FClientGUID = NewGuidString();
  FClientName = GetLocalUserName();
  FClientHost = GetLocalComputerName();
  FClientApp = GetLocalAppName();

  OnConnect = [this](TVxTCPClient*, TVxSocket& aSocket) { SocketConnect(aSocket); };
  OnConnectionLost = [this](TVxTCPClient*, TVxSocket& aSocket) { SocketConnectionLost(aSocket); };
  OnDisconnect = [this](TVxTCPClient*, TVxSocket& aSocket, bool aWasConnected) {
    SocketDisconnect(aSocket, aWasConnected);
  };
  OnError = [this](TVxTCPClient*, TVxSocket& aSocket, TErrorEvent aEvent, std::int32_t aCode,
                   const std::u16string& aMsg) { SocketError(aSocket, aEvent, aCode, aMsg); };
  OnLoginRequest = [this](TVxTCPClient*, TVxSocket& aSocket, std::u16string& aData) {
    SocketLoginRequest(aSocket, aData);
  };
  OnLoginResponse = [this](TVxTCPClient*, TVxSocket& aSocket, bool aAccepted, const std::u16string& aData) {
    SocketLoginResponse(aSocket, aAccepted, aData);
  };
  OnRead = [this](TVxTCPClient*, TVxSocket& aSocket, char16_t aCmd, const std::u16string& aA) {
    SocketRead(aSocket, aCmd, aA);
  };
  OnReconnect = [this](TVxTCPClient*, TVxSocket& aSocket, std::int32_t aAttempt, bool& aCancel) {
    SocketReconnect(aSocket, aAttempt, aCancel);
  };
}

TSocketClient::~TSocketClient() {
  // No handler of ours may run against a freed directory, whatever the transport still does on its way out.
  OnConnect = nullptr;
  OnConnectionLost = nullptr;
  OnDisconnect = nullptr;
  OnError = nullptr;
  OnLoginRequest = nullptr;
  OnLoginResponse = nullptr;
  OnRead = nullptr;
  OnReconnect = nullptr;
  FUsers.clear();
}

void TSocketClient::Start() {
  LogClient(u"Connecting...");
  Connect();
}

void TSocketClient::Stop() {
  LogClient(u"Disconnecting...");
  Disconnect();
}

std::u16string TSocketClient::LoginData() const {
  TMsgClientInfo self;
  self.GUID = FClientGUID;
  self.ServiceID = FClientServiceID;
  self.UserName = FClientUserName;
  self.Name = FClientName;
  self.Host = FClientHost;
  self.App = FClientApp;
  return self.GetMsgText();
}

void TSocketClient::LogClient(const std::u16string& aMsg) { vx::Raise(OnLogClient, aMsg); }

void TSocketClient::UpdateStatus() { vx::Raise(OnUpdateStatus, nullptr); }

void TSocketClient::SocketConnect(TVxSocket&) {
  FIsConnected = true;
  LogClient(u"Connected");
  if (KeepAlive()) LogClient(u"KeepAlive enabled [" + Decimal(KeepAliveInterval()) + u" ms]");
  if (AutoReconnect()) LogClient(u"AutoReconnect enabled [" + Decimal(AutoReconnectInterval()) + u" ms]");
  UpdateStatus();
}

void TSocketClient::SocketLoginRequest(TVxSocket&, std::u16string& Data) {
  LogClient(u"Login request");
  Data = LoginData();
}

void TSocketClient::SocketLoginResponse(TVxSocket&, bool Accepted, const std::u16string& Data) {
  LogClient(u"Login response (Accepted: " + std::u16string(Accepted ? u"True" : u"False") + u" / Data: \"" + Data +
            u"\")");
}

void TSocketClient::SocketRead(TVxSocket&, char16_t Cmd, const std::u16string& A) {
  if (Cmd == u'C' || Cmd == u'D' || Cmd == u'L') {
    HandleCommand(Cmd, A);
    return;
  }
  vx::Raise(OnData, std::u16string(1, Cmd), A);
}

void TSocketClient::SocketDisconnect(TVxSocket&, bool WasConnected) {
  FUsers.clear();
  FIsConnected = false;
  if (WasConnected) LogClient(u"Disconnected");
  UpdateStatus();
}

void TSocketClient::SocketConnectionLost(TVxSocket&) {
  FUsers.clear();
  FIsConnected = false;
  LogClient(u"Connection lost!");
  UpdateStatus();
}

void TSocketClient::SocketError(TVxSocket&, TErrorEvent, std::int32_t, const std::u16string& ErrorMsg) {
  LogClient(u"ERROR: " + ErrorMsg);
}

void TSocketClient::SocketReconnect(TVxSocket&, std::int32_t Attempt, bool&) {
  LogClient(u"Reconnecting... (Attempt " + Decimal(Attempt) + u")");
}

void TSocketClient::HandleCommand(char16_t Cmd, const std::u16string& A) {
  switch (Cmd) {
    case u'C':
      AddClient(A);
      break;
    case u'D':
      RemoveClient(A);
      break;
    case u'L': {
      FUsers.clear();
      const auto entries = SplitLinesAt(A, MsgListSeparator, TSeparatorBreak::AsCRLF);
      FUsers.reserve(entries.size());
      for (const std::u16string_view entry : entries) AddClient(entry);
      break;
    }
    default:
      return;
  }
  UpdateStatus();
}

void TSocketClient::AddClient(std::u16string_view A) {
  auto entry = std::make_unique<TMsgClientInfo>();
  entry->SetMsgText(A);
  FUsers.push_back(std::move(entry));
}

void TSocketClient::RemoveClient(std::u16string_view A) {
  TMsgClientInfo gone;
  gone.SetMsgText(A);
  const auto hit = std::find_if(FUsers.begin(), FUsers.end(),
                                [&](const std::unique_ptr<TMsgClientInfo>& aEntry) { return aEntry->GUID == gone.GUID; });
  if (hit != FUsers.end()) FUsers.erase(hit);
}

}  // namespace kr
