#include "tests/support/ScriptedSocket.h"

#include <algorithm>
#include <cstring>

#include "rtl/Exceptions.h"

namespace kr::test {

// The object the component owns; the script's state outlives it.
class TScriptedClientSocket final : public platform::TClientSocket {
 public:
  explicit TScriptedClientSocket(std::shared_ptr<TScriptedSocket> aScript) : FScript(std::move(aScript)) {
    FScript->FSocket = this;
  }
  ~TScriptedClientSocket() override {
    FScript->FSocket = nullptr;
    FScript->FDestroyed = true;
    if (FScript->FPhase != TScriptedSocket::TPhase::Created) FScript->FPhase = TScriptedSocket::TPhase::Closed;
  }
  void SetHost(const std::u16string& aHost) override { FScript->FHost = aHost; }
  void SetPort(std::uint16_t aPort) override { FScript->FPort = aPort; }
  void Open() override { FScript->FPhase = TScriptedSocket::TPhase::Opening; }
  void Close() override { FScript->Close(); }
  bool Connected() const override { return FScript->FPhase == TScriptedSocket::TPhase::Open; }
  platform::TSocketHandle Handle() const override {
    return Connected() ? FScript->FHandle : platform::InvalidSocketHandle;
  }
  std::size_t ReceiveLength() override { return FScript->Pending(); }
  std::size_t ReceiveBuf(std::uint8_t* aBuffer, std::size_t aCount) override {
    const std::size_t n = std::min(aCount, FScript->Pending());
    std::memcpy(aBuffer, FScript->FInbox.data() + FScript->FInboxRead, n);
    FScript->FInboxRead += n;
    return n;
  }
  bool SendStream(std::vector<std::uint8_t> aBuffer) override {
    if (!Connected()) return false;
    if (FScript->FSendError != 0) {
      auto script = FScript;
      const int code = script->RaiseError(platform::eeSend, script->FSendError);
      script->Close();
      if (code != 0) throw ESocketError("Asynchronous socket error " + std::to_string(code));
      throw EAbort();
    }
    FScript->FSent.insert(FScript->FSent.end(), aBuffer.begin(), aBuffer.end());
    return true;
  }

 private:
  std::shared_ptr<TScriptedSocket> FScript;
};

TScriptedNetwork::TScriptedNetwork() {
  platform::SetClientSocketFactory([this]() -> std::unique_ptr<platform::TClientSocket> {
    auto script = std::make_shared<TScriptedSocket>(*this, NextHandle);
    FSockets.push_back(script);
    return std::make_unique<TScriptedClientSocket>(script);
  });
}

TScriptedNetwork::~TScriptedNetwork() { platform::SetClientSocketFactory(nullptr); }

template <class F>
void TScriptedSocket::Notify(F&& aNotification) {
  try {
    aNotification();
  } catch (...) {
    ++FNetwork.DiscardedExceptions;
  }
}

int TScriptedSocket::RaiseError(platform::TErrorEvent aEvent, int aErrorCode) {
  if (!FSocket) return 0;
  const auto handler = FSocket->OnError;
  if (handler) handler(aEvent, aErrorCode);
  FLastCodeLeft = aErrorCode;
  return aErrorCode;
}

void TScriptedSocket::Close() {
  if (FPhase == TPhase::Closed || FPhase == TPhase::Created) return;
  const bool notify = FSocket && FSocket->OnDisconnect;
  // Released after the handler, whatever it does, as the real socket layer does.
  struct TAtEnd {
    TScriptedSocket& S;
    ~TAtEnd() { S.FPhase = TPhase::Closed; }
  } atEnd{*this};
  if (notify) {
    const auto handler = FSocket->OnDisconnect;
    handler();
  }
}

void TScriptedSocket::AcceptConnect() {
  FPhase = TPhase::Open;
  Notify([&] {
    if (FSocket && FSocket->OnConnect) {
      const auto handler = FSocket->OnConnect;
      handler();
    }
  });
}

void TScriptedSocket::FailConnect(int aErrorCode) {
  FPhase = TPhase::Closed;
  Notify([&] {
    if (const int code = RaiseError(platform::eeConnect, aErrorCode)) throw ESocketError(std::to_string(code));
  });
}

void TScriptedSocket::FailLookup(int aErrorCode) {
  Notify([&] {
    const int code = RaiseError(platform::eeLookup, aErrorCode);
    Close();
    if (code != 0) throw ESocketError(std::to_string(code));
  });
}

void TScriptedSocket::Deliver(const std::vector<std::uint8_t>& aBytes) {
  FInbox.insert(FInbox.end(), aBytes.begin(), aBytes.end());
  Notify([&] {
    if (FSocket && FSocket->OnRead) {
      const auto handler = FSocket->OnRead;
      handler();
    }
  });
}

void TScriptedSocket::PeerClose() {
  Notify([&] { Close(); });
}

void TScriptedSocket::FailWithError(platform::TErrorEvent aEvent, int aErrorCode) {
  Notify([&] {
    if (const int code = RaiseError(aEvent, aErrorCode)) throw ESocketError(std::to_string(code));
  });
}

}  // namespace kr::test
