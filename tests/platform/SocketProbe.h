// A client socket with every notification recorded as a line, for tests that check what came in which order.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/ClientSocket.h"
#include "platform/MessageLoop.h"

namespace kr::test {

inline std::string ErrorKindName(platform::TErrorEvent aEvent) {
  static const char* const kNames[] = {"general", "send", "receive", "connect", "disconnect", "accept", "lookup"};
  return kNames[aEvent];
}

struct TSocketProbe {
  std::unique_ptr<platform::TClientSocket> Socket = platform::CreateClientSocket();
  std::vector<std::string> Events;
  std::vector<std::uint8_t> Received;
  int LastErrorCode = 0;
  bool ConnectedInDisconnect = false;
  platform::TSocketHandle HandleInDisconnect = platform::InvalidSocketHandle;

  TSocketProbe() {
    Socket->OnConnect = [this] { Events.push_back("connect"); };
    Socket->OnDisconnect = [this] {
      Events.push_back("disconnect");
      ConnectedInDisconnect = Socket->Connected();
      HandleInDisconnect = Socket->Handle();
    };
    Socket->OnRead = [this] {
      Events.push_back("read");
      std::uint8_t buffer[4096];
      while (const std::size_t n = Socket->ReceiveBuf(buffer, sizeof buffer)) Received.insert(Received.end(), buffer, buffer + n);
    };
    Socket->OnError = [this](platform::TErrorEvent aEvent, int& aCode) {
      Events.push_back("error " + ErrorKindName(aEvent));
      LastErrorCode = aCode;
      aCode = 0;
    };
  }

  void Open(const std::u16string& aHost, std::uint16_t aPort) {
    Socket->SetHost(aHost);
    Socket->SetPort(aPort);
    Socket->Open();
  }

  bool Has(const std::string& aEvent) const {
    for (const auto& e : Events) {
      if (e == aEvent) return true;
    }
    return false;
  }

  bool RunUntilEvent(const std::string& aEvent, std::chrono::milliseconds aTimeout = std::chrono::seconds(10)) {
    return platform::RunUntil([&] { return Has(aEvent); }, aTimeout);
  }
};

}  // namespace kr::test
