#include "tools/krbroker/Broker.h"

#include <algorithm>

#include "platform/System.h"
#include "rtl/Base64.h"
#include "rtl/Utf.h"
#include "socketclient/uAppUtils.h"
#include "socketclient/uMsgConst.h"
#include "transport/VxFrameFormat.h"

namespace kr::broker {

namespace {

// Client-supplied text as it goes into a log line: control characters escaped, the length capped.
std::string Text(const std::u16string& aText) {
  constexpr std::size_t kMaxShown = 200;
  std::u16string shown;
  for (char16_t c : aText.substr(0, kMaxShown)) {
    if (c < 32 || c == 127) {
      static const char kHex[] = "0123456789ABCDEF";
      shown += u"\\x";
      shown += static_cast<char16_t>(kHex[c >> 4]);
      shown += static_cast<char16_t>(kHex[c & 15]);
    } else {
      shown += c;
    }
  }
  if (aText.size() > kMaxShown) shown += u"...";
  return Utf16ToUtf8(shown);
}

bool SameAscii(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

const std::u16string* FieldOf(const TMsgClientInfo& aEntry, const std::u16string& aName) {
  static const std::pair<const char16_t*, std::u16string TMsgClientInfo::*> kFields[] = {
      {u"GUID", &TMsgClientInfo::GUID}, {u"ServiceID", &TMsgClientInfo::ServiceID},
      {u"UserName", &TMsgClientInfo::UserName}, {u"Host", &TMsgClientInfo::Host},
      {u"App", &TMsgClientInfo::App}, {u"Name", &TMsgClientInfo::Name}};
  for (const auto& [name, field] : kFields) {
    if (aName == name) return &(aEntry.*field);
  }
  return nullptr;
}

// The addressees of ToClientIDs: GUIDs separated by commas, semicolons or blanks.
std::vector<std::u16string> Addressees(const std::u16string& aList) {
  std::vector<std::u16string> out;
  std::u16string current;
  for (char16_t c : aList + u",") {
    if (c == u',' || c == u';' || c == u' ') {
      if (!current.empty()) out.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  return out;
}

}  // namespace

TBroker::TBroker(TBrokerConfig aConfig) : FConfig(std::move(aConfig)) {
  const std::u16string host = platform::ComputerName();
  const std::u16string user = platform::UserName();
  for (const char16_t* service : {kPingService, kLoginService, kUpdateService}) {
    TMsgClientInfo entry;
    entry.GUID = NewGuidString();
    entry.ServiceID = service;
    entry.Host = host;
    entry.App = u"krbroker";
    entry.Name = user;
    FServices.push_back(std::move(entry));
  }
}

TBroker::~TBroker() { Stop(); }

std::uint16_t TBroker::Start(std::uint16_t aPort) {
  TPeerOptions options;
  options.Address = FConfig.Address;
  options.MaxFrameSize = FConfig.MaxFrameSize;
  options.MaxFrameSizeBeforeAdmit = FConfig.MaxFrameSizeBeforeLogin;
  options.MaxQueuedBytes = FConfig.MaxQueuedBytes;
  options.MaxConnections = FConfig.MaxConnections;
  options.Record = false;
  options.OnCommand = [this](const TPeerFrame& aFrame) { Command(aFrame); };
  options.OnClosed = [this](std::size_t aConnection, const std::string& aReason) { Closed(aConnection, aReason); };
  options.OnFailure = [this](std::size_t aConnection, const std::u16string& aFailure) {
    Log("connection " + std::to_string(aConnection) + " sent bad frames (" + Text(aFailure) + "); dropped");
  };
  options.OnAccepted = [this](std::size_t aConnection, const std::string& aRemote) {
    {
      std::lock_guard<std::mutex> lock(FLock);
      FSessions[aConnection];
    }
    Log("connection " + std::to_string(aConnection) + " from " + aRemote);
  };
  FPeer = std::make_unique<TBrokerPeer>(std::move(options));
  const std::uint16_t port = FPeer->Start(aPort);
  Log("listening on " + FConfig.Address + ":" + std::to_string(port));
  return port;
}

void TBroker::Stop() {
  if (!FPeer) return;
  FPeer->Stop();
  FPeer.reset();
  std::lock_guard<std::mutex> lock(FLock);
  FSessions.clear();
}

std::vector<TMsgClientInfo> TBroker::Directory() const {
  std::vector<const TSession*> clients;
  std::lock_guard<std::mutex> lock(FLock);
  for (const auto& [connection, session] : FSessions) {
    if (session.LoggedIn) clients.push_back(&session);
  }
  std::sort(clients.begin(), clients.end(), [](const TSession* a, const TSession* b) { return a->LoginOrder < b->LoginOrder; });
  std::vector<TMsgClientInfo> out = FServices;
  for (const TSession* session : clients) out.push_back(session->Entry);
  return out;
}

void TBroker::Log(const std::string& aLine) const {
  if (FConfig.Log) FConfig.Log(aLine);
}

void TBroker::Command(const TPeerFrame& aFrame) {
  if (aFrame.Internal) {
    if (aFrame.Cmd == vx::kLoginRequest) Login(aFrame.Connection, aFrame.A);
    return;
  }
  Message(aFrame.Connection, aFrame.A);  // whatever its command character, a client's data command is a message
}

void TBroker::Login(std::size_t aConnection, const std::u16string& aData) {
  TMsgClientInfo entry;
  entry.SetMsgText(aData);
  auto refuse = [&](const std::string& aWhy) {
    Log("connection " + std::to_string(aConnection) + " refused: " + aWhy);
    FPeer->Send(aConnection, vx::kLoginRefused, Utf8ToUtf16("Login refused: " + aWhy), true);
  };
  {
    std::lock_guard<std::mutex> lock(FLock);
    TSession& session = FSessions[aConnection];
    if (session.LoggedIn) return refuse("already logged in");
    if (entry.GUID.empty()) return refuse("the login data names no GUID");
    // An identity is taken once, whatever the letter case the library's comparisons may ignore.
    for (const auto& [other, known] : FSessions) {
      if (known.LoggedIn && SameAscii(known.Entry.GUID, entry.GUID)) {
        return refuse("GUID " + Text(entry.GUID) + " is connected already");
      }
    }
    for (const auto& service : FServices) {
      if (SameAscii(service.GUID, entry.GUID) || SameAscii(service.ServiceID, entry.ServiceID)) {
        return refuse("the name of a built-in service");
      }
    }
    for (const TRefuseRule& rule : FConfig.Refuse) {
      const std::u16string* value = FieldOf(entry, rule.Field);
      if (value && *value == rule.Value) return refuse(Text(rule.Field) + " " + Text(rule.Value) + " is not admitted");
    }
    session.LoggedIn = true;
    session.LoginOrder = ++FLogins;
    session.Entry = entry;
  }
  FPeer->Admit(aConnection);
  const std::u16string welcome = u"Welcome " + entry.Name + u"@" + entry.Host;
  Log("connection " + std::to_string(aConnection) + " logged in: " + Text(entry.GUID) + " " + Text(entry.App) + " on " +
      Text(entry.Host) + " as " + Text(entry.Name) + "; answered A \"" + Text(welcome) + "\"");
  FPeer->Send(aConnection, vx::kLoginAccepted, welcome, true);
  FPeer->Send(aConnection, u'L', DirectoryText());
  Broadcast(u'C', entry.GetMsgText(), aConnection);
}

std::u16string TBroker::DirectoryText() const {
  std::u16string text;
  for (const TMsgClientInfo& entry : Directory()) {
    if (!text.empty()) text += MsgListSeparator;
    text += entry.GetMsgText();
  }
  return text;
}

void TBroker::Broadcast(char16_t aCmd, const std::u16string& aA, std::size_t aExcept) {
  std::vector<std::size_t> targets;
  {
    std::lock_guard<std::mutex> lock(FLock);
    for (const auto& [connection, session] : FSessions) {
      if (session.LoggedIn && connection != aExcept) targets.push_back(connection);
    }
  }
  for (std::size_t connection : targets) FPeer->Send(connection, aCmd, aA);
}

void TBroker::Message(std::size_t aConnection, const std::u16string& aA) {
  TMsgClientInfo sender;
  {
    std::lock_guard<std::mutex> lock(FLock);
    const TSession& session = FSessions[aConnection];
    if (!session.LoggedIn) {
      Log("connection " + std::to_string(aConnection) + " sent a message before logging in; ignored");
      return;
    }
    sender = session.Entry;
  }
  const TSocketMsg request(aA);
  // A client speaks for itself only, and as a service only when it is that service.
  if (request.FromClientID != sender.GUID) {
    Log("connection " + std::to_string(aConnection) + " sent a message in the name of " + Text(request.FromClientID) +
        "; ignored");
    return;
  }
  if (!request.FromServiceID.empty() && request.FromServiceID != sender.ServiceID) {
    Log("connection " + std::to_string(aConnection) + " sent a message as the service " +
        Text(request.FromServiceID) + "; ignored");
    return;
  }
  if (!request.ToServiceID.empty()) return Serve(aConnection, request);
  std::size_t delivered = 0;
  for (const std::u16string& guid : Addressees(request.ToClientIDs)) {
    std::vector<std::size_t> targets;
    {
      std::lock_guard<std::mutex> lock(FLock);
      for (const auto& [connection, session] : FSessions) {
        if (session.LoggedIn && session.Entry.GUID == guid) targets.push_back(connection);
      }
    }
    // Always as a message: "C", "D" and "L" are the broker's own directory commands, never a client's.
    for (std::size_t connection : targets) FPeer->Send(connection, u'M', aA), ++delivered;
  }
  Log(Text(sender.GUID) + " -> " + std::to_string(delivered) + " client(s)");
}

void TBroker::Serve(std::size_t aConnection, const TSocketMsg& aRequest) {
  const TMsgClientInfo* service = nullptr;
  for (const auto& candidate : FServices) {
    if (candidate.ServiceID == aRequest.ToServiceID) service = &candidate;
  }
  if (!service) {
    Log(Text(aRequest.FromClientID) + " asked for the unknown service " + Text(aRequest.ToServiceID) + "; ignored");
    return;
  }
  TSocketMsg reply;
  reply.FromClientID = service->GUID;
  reply.FromServiceID = service->ServiceID;
  reply.ToClientIDs = aRequest.FromClientID;
  reply.SenderID = aRequest.SenderID;
  reply.TimeStamps = aRequest.TimeStamps;
  reply.AddTimeStamp(service->ServiceID);
  std::string what;
  if (service->ServiceID == kPingService) {
    reply.Body = u"PONG";
    what = "ping answered";
  } else if (service->ServiceID == kLoginService) {
    if (const auto login = FConfig.Logins.Find(aRequest.Body)) {
      reply.Body = LoginCommaText(*login);
      what = "login for serial \"" + Text(aRequest.Body) + "\": database " + Text(login->Database) + ", user " +
             Text(login->Username);
    } else {
      what = "no login for serial \"" + Text(aRequest.Body) + "\"; empty answer";
    }
  } else {
    std::string why;
    if (const auto content = FConfig.Updates.Find(aRequest.Body, why)) {
      reply.Body = Utf8ToUtf16(Base64Encode(*content));
      what = "update \"" + Text(aRequest.Body) + "\" sent (" + std::to_string(content->size()) + " bytes)";
    } else {
      what = "update \"" + Text(aRequest.Body) + "\" refused: " + why + "; empty answer";
    }
  }
  Log(Text(service->ServiceID) + " to " + Text(aRequest.FromClientID) + ": " + what);
  FPeer->Send(aConnection, u'M', reply.Text());
}

void TBroker::Closed(std::size_t aConnection, const std::string& aReason) {
  TSession session;
  {
    std::lock_guard<std::mutex> lock(FLock);
    const auto it = FSessions.find(aConnection);
    if (it == FSessions.end()) return;
    session = it->second;
    FSessions.erase(it);
  }
  Log("connection " + std::to_string(aConnection) + " closed" + (aReason.empty() ? "" : " (" + aReason + ")"));
  if (session.LoggedIn) Broadcast(u'D', session.Entry.GetMsgText(), aConnection);
}

}  // namespace kr::broker
