#include "tools/krdemo/DemoHost.h"

#include <sstream>

#include "platform/CodePage.h"
#include "rtl/Base64.h"
#include "rtl/Exceptions.h"
#include "rtl/Utf.h"
#include "tools/krdemo/DemoListener.h"

namespace kr::demo {

namespace {

std::string Text(const std::u16string& aText) { return Utf16ToUtf8(aText); }

std::string Mask(const std::u16string& aSecret, bool aShow) {
  return aShow ? Text(aSecret) : std::string(aSecret.empty() ? 0 : 6, '*');
}

// The first line of a text, cut to a readable length.
std::string Preview(const std::u16string& aText) {
  std::u16string line = aText.substr(0, aText.find_first_of(u"\r\n"));
  if (line.size() > 60) line = line.substr(0, 57) + u"...";
  return Text(line);
}

std::string Entry(const TMsgClientInfo& aEntry) {
  std::string line = Text(aEntry.GUID);
  if (!aEntry.ServiceID.empty()) line = Text(aEntry.ServiceID) + " " + line;
  line += " " + (aEntry.App.empty() ? std::string("?") : Text(aEntry.App));
  if (!aEntry.Host.empty()) line += " on " + Text(aEntry.Host);
  if (!aEntry.Name.empty()) line += " as " + Text(aEntry.Name);
  return line;
}

}  // namespace

// The library's loop functions, found by name as a host finds them.
struct TDemoHost::TExports {
  TKR_MsgClientIntfFunc ClientIntf;
  bool (*RunUntil)(bool (*)(void*), void*, std::int32_t);
};

TDemoHost::TDemoHost(TDemoOptions aOptions, std::ostream& aOut) : FOptions(std::move(aOptions)), FOut(aOut) {
  FLibrary = platform::TDynamicLibrary::Load(Utf8ToUtf16(FOptions.Library));
  FExports = std::make_unique<TExports>();
  FExports->ClientIntf = reinterpret_cast<TKR_MsgClientIntfFunc>(FLibrary->Symbol("KR_MsgClientIntf"));
  FExports->RunUntil = reinterpret_cast<bool (*)(bool (*)(void*), void*, std::int32_t)>(FLibrary->Symbol("KR_RunUntil"));
  if (!FExports->ClientIntf || !FExports->RunUntil) {
    throw Exception(FOptions.Library + " does not export KR_MsgClientIntf and KR_RunUntil");
  }
  FExports->ClientIntf(FClient.Put());
  Say("loaded " + FOptions.Library);
}

TDemoHost::~TDemoHost() {
  // The client outlives us (it goes with the library); our listener must not.
  if (FClient && FListener) {
    try {
      FClient->RemoveListener(FListener.get());
    } catch (const std::exception& e) {
      Say(std::string("leaving: ") + e.what());
    }
  }
  FListener.Clear();
  FClient.Clear();
}

void TDemoHost::Say(const std::string& aLine) {
  // One write per line, so that the lines of hosts sharing a terminal do not mix.
  FOut << ("[" + FOptions.Name + "] " + aLine + "\n") << std::flush;
}

int TDemoHost::Run() {
  FListener = MakeIntf<TDemoListener, IKR_MsgStatusListener>(*this);
  Say("connecting");
  FClient->AddListener(FListener.get());  // the first listener opens the connection
  const bool done = FExports->RunUntil(
      [](void* aSelf) {
        auto& self = *static_cast<TDemoHost*>(aSelf);
        if (!self.FSent) self.SendRequests();
        return self.Done();
      },
      this, FOptions.TimeoutMs);
  if (!done) {
    Say("timed out after " + std::to_string(FOptions.TimeoutMs / 1000) + " s waiting for " + Pending());
    return 1;
  }
  if (FPingFailed || FLoginFailed || FUpdateFailed) {
    Say("done, but a round trip failed (see above)");
    return 1;
  }
  Say("done: every round trip completed");
  return 0;
}

void TDemoHost::SendRequests() {
  // Requests go out once the broker's directory arrived (the login is through) with the peers expected.
  if (FClient->GetServiceCount() == 0 || FClient->GetClientCount() < FOptions.ExpectClients) return;
  FSent = true;
  const std::u16string sender = Utf8ToUtf16(FOptions.Name);
  // A request that cannot be sent is reported and counts as failed; the others still go out.
  auto request = [&](bool aAsked, const std::string& aWhat, bool& aFailed, const std::function<void()>& aSend) {
    if (!aAsked) return;
    Say("sending " + aWhat);
    try {
      aSend();
    } catch (const std::exception& e) {
      Say("could not send " + aWhat + ": " + e.what());
      aFailed = true;
    }
  };
  request(FOptions.Ping, "a ping to KR_BROKER", FPingFailed, [&] { FClient->SendPing(sender + u"-ping"); });
  request(FOptions.Login, "a login request to KR_LOGIN", FLoginFailed,
          [&] { FClient->SendLoginRequest(sender + u"-login"); });
  request(!FOptions.Update.empty(), "a request for update \"" + FOptions.Update + "\" to KR_UPDATE", FUpdateFailed,
          [&] { FClient->SendUpdateRequest(Utf8ToUtf16(FOptions.Update), sender + u"-update"); });
}

bool TDemoHost::Done() const {
  return FSent && (!FOptions.Ping || FPingDone || FPingFailed) && (!FOptions.Login || FLoginDone || FLoginFailed) &&
         (FOptions.Update.empty() || FUpdateDone || FUpdateFailed);
}

std::string TDemoHost::Pending() const {
  if (!FSent) {
    return "the directory to show " + std::to_string(FOptions.ExpectClients) +
           " client(s) and the services (is the broker running and named in KR_MsgClient.cfg, and did it accept "
           "the login? its log says)";
  }
  std::string pending;
  auto add = [&](bool aAsked, bool aDone, const char* aWhat) {
    if (aAsked && !aDone) pending += (pending.empty() ? "" : ", ") + std::string(aWhat);
  };
  add(FOptions.Ping, FPingDone, "the ping reply");
  add(FOptions.Login, FLoginDone, "the login data");
  add(!FOptions.Update.empty(), FUpdateDone, "the update");
  return pending;
}

void TDemoHost::StatusChanged() {
  std::ostringstream directory;
  const std::int32_t clients = FClient->GetClientCount();
  const std::int32_t services = FClient->GetServiceCount();
  directory << "directory: " << clients << " client(s), " << services << " service(s)";
  for (std::int32_t i = 0; i < services; ++i) directory << "\n      service " << Entry(*FClient->GetService(i));
  for (std::int32_t i = 0; i < clients; ++i) directory << "\n      client  " << Entry(*FClient->GetClient(i));
  // The interface tells no connection state: an empty directory is the connection's start (before the broker's
  // directory came) or its end.
  if (clients == 0 && services == 0) {
    if (FLastDirectory.empty()) {
      Say("status changed: no directory yet");
    } else {
      Say("status changed: directory emptied (the connection closed or was lost)");
      FLastDirectory.clear();
    }
    return;
  }
  if (directory.str() == FLastDirectory) return;
  FLastDirectory = directory.str();
  Say("status changed, " + FLastDirectory);
}

void TDemoHost::MessageText(const std::u16string& aText) {
  if (!FOptions.Verbose) return;
  // A login answer carries a password in its Body: masked here too, unless asked for.
  std::u16string shown = aText;
  for (std::size_t at = shown.find(u"Password="); !FOptions.ShowPasswords && at != std::u16string::npos;
       at = shown.find(u"Password=", at + 1)) {
    const std::size_t value = at + 9;
    const std::size_t end = shown.find_first_of(u",\"\x1d", value);
    shown.replace(value, (end == std::u16string::npos ? shown.size() : end) - value, u"******");
  }
  Say("message text: " + Text(shown));
}

bool TDemoHost::OurReply(IKR_Msg& aMsg, const std::u16string& aRequest) {
  return aMsg.GetHeader().SenderID == Utf8ToUtf16(FOptions.Name) + aRequest;
}

void TDemoHost::Ping(IKR_MsgPing& aMsg) {
  const TKR_MsgHeader header = aMsg.GetHeader();
  Say("ping reply from " + Text(header.FromServiceID) + ": \"" + Text(aMsg.GetData().Text) + "\" (stamps " +
      Text(header.TimeStamps) + ")");
  if (OurReply(aMsg, u"-ping")) FPingDone = true;
}

void TDemoHost::DBLogin(IKR_MsgDBLogin& aMsg) {
  const TKR_MsgDBLoginData data = aMsg.GetData();
  if (data.Database.empty() && data.Username.empty() && data.Password.empty()) {
    Say("login data from " + Text(aMsg.GetHeader().FromServiceID) +
        ": none (the service has no login for this machine's serial number)");
    if (OurReply(aMsg, u"-login")) FLoginFailed = true;
    return;
  }
  Say("login data from " + Text(aMsg.GetHeader().FromServiceID) + ": database \"" + Text(data.Database) +
      "\", user \"" + Text(data.Username) + "\", password " + Mask(data.Password, FOptions.ShowPasswords));
  if (OurReply(aMsg, u"-login")) FLoginDone = true;
}

void TDemoHost::AppUpdate(IKR_MsgAppUpdate& aMsg) {
  const TKR_MsgAppUpdateData data = aMsg.GetData();
  // The reference broker sends an update's bytes base64-encoded; other content is shown as it came.
  const auto bytes = Base64Decode(Text(data.FileStream));
  const std::u16string shown = bytes ? platform::AnsiToUtf16(*bytes) : data.FileStream;
  if (data.FileStream.empty()) {
    Say("update from " + Text(aMsg.GetHeader().FromServiceID) + ": none (the service has no such update)");
    if (OurReply(aMsg, u"-update")) FUpdateFailed = true;
    return;
  }
  Say("update from " + Text(aMsg.GetHeader().FromServiceID) + ": " +
      (bytes ? std::to_string(bytes->size()) + " bytes" : std::to_string(data.FileStream.size()) + " characters") +
      ", \"" + Preview(shown) + "\"");
  if (OurReply(aMsg, u"-update")) FUpdateDone = true;
}

}  // namespace kr::demo
