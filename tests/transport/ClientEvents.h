// Records every event of a TVxTCPClient as one readable line, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/System.h"
#include "rtl/Utf.h"
#include "transport/VxSocket.h"

namespace kr::test {

class TClientEvents {
 public:
  explicit TClientEvents(TVxTCPClient& aClient) : FClient(aClient) {
    aClient.OnConnect = [this](TVxTCPClient* aSender, TVxSocket&) { Add(aSender, "connect"); };
    aClient.OnLoginRequest = [this](TVxTCPClient* aSender, TVxSocket&, std::u16string& aData) {
      Add(aSender, "login-request");
      aData = LoginData;
    };
    aClient.OnLoginResponse = [this](TVxTCPClient* aSender, TVxSocket&, bool aAccepted, const std::u16string& aData) {
      Add(aSender, std::string("login-response ") + (aAccepted ? "A " : "R ") + Utf16ToUtf8(aData));
    };
    aClient.OnRead = [this](TVxTCPClient* aSender, TVxSocket&, char16_t aCmd, const std::u16string& aA) {
      Add(aSender, "read " + Utf16ToUtf8(std::u16string(1, aCmd)) + " " + Utf16ToUtf8(aA));
    };
    aClient.OnDisconnect = [this](TVxTCPClient* aSender, TVxSocket&, bool aWasConnected) {
      ConnectedDuringDisconnect.push_back(FClient.Connected());
      Add(aSender, aWasConnected ? "disconnect 1" : "disconnect 0");
    };
    aClient.OnConnectionLost = [this](TVxTCPClient* aSender, TVxSocket&) {
      ConnectedDuringDisconnect.push_back(FClient.Connected());
      Add(aSender, "lost");
    };
    aClient.OnError = [this](TVxTCPClient* aSender, TVxSocket&, TErrorEvent aEvent, std::int32_t aCode,
                             const std::u16string& aMsg) {
      Add(aSender, "error " + std::to_string(aEvent) + " " + std::to_string(aCode) + " " + Utf16ToUtf8(aMsg));
    };
    aClient.OnReconnect = [this](TVxTCPClient* aSender, TVxSocket&, std::int32_t aAttempt, bool& aCancel) {
      Add(aSender, "reconnect " + std::to_string(aAttempt));
      aCancel = aAttempt == CancelAtAttempt;
    };
  }

  // The line an OS error gives, for expectations.
  static std::string Error(TErrorEvent aEvent, int aCode) {
    return "error " + std::to_string(aEvent) + " " + std::to_string(aCode) + " " +
           Utf16ToUtf8(platform::ErrorText(aCode));
  }

  bool Has(const std::string& aLine) const {
    for (const auto& line : Lines) {
      if (line == aLine) return true;
    }
    return false;
  }

  std::vector<std::string> Lines;
  std::vector<bool> ConnectedDuringDisconnect;
  std::u16string LoginData = u"login data";
  std::int32_t CancelAtAttempt = -1;

 private:
  void Add(TVxTCPClient* aSender, std::string aLine) {
    if (aSender != &FClient) aLine += " (wrong sender)";
    Lines.push_back(std::move(aLine));
  }

  TVxTCPClient& FClient;
};

using TLines = std::vector<std::string>;

}  // namespace kr::test
