// For the back ends: the part of a client socket's state that carries the notification contract, the same on
// every platform. A back end's state derives from it (TState is that class, held by std::shared_ptr) and
// supplies Release(): give up handle, lookup and queue, then call Released().
#pragma once

#include <memory>
#include <string>

#include "platform/ClientSocket.h"
#include "rtl/Exceptions.h"

namespace kr::platform {

// The socket layer's own error, raised after an error notification whose handler left the code in place.
[[noreturn]] inline void RaiseSocketError(int aErrorCode) {
  throw ESocketError("Asynchronous socket error " + std::to_string(aErrorCode));
}

template <class TState>
class TClientSocketState {
 public:
  enum class TPhase { Idle, LookingUp, Connecting, Open, Closed };

  explicit TClientSocketState(TClientSocket* aOwner) : Owner(aOwner) {}

  TClientSocket* Owner;  // null once the socket object is gone
  TPhase Phase = TPhase::Idle;

  bool Alive() const { return Owner != nullptr; }
  bool IsOpen() const { return Owner != nullptr && Phase == TPhase::Open; }

  // A local close: an open connection raises OnDisconnect (once); an attempt ends silently.
  void Close() {
    if (Phase == TPhase::Open) {
      CloseWithNotification();
    } else if (Phase == TPhase::LookingUp || Phase == TPhase::Connecting) {
      Self().Release();  // no connection stood: nothing to notify
    }
  }

 protected:
  // Raises an event through a copy of its handler: the handler may replace or clear its event, or destroy
  // the socket, while it runs.
  void Notify(TClientSocket::TNotify TClientSocket::*aEvent) {
    if (!Owner) return;
    const TClientSocket::TNotify handler = Owner->*aEvent;
    if (handler) handler();
  }

  // Raises OnError; returns the code as the handler left it (0 when nothing was raised).
  int NotifyError(TErrorEvent aEvent, int aErrorCode) {
    if (!Owner) return 0;
    const TClientSocket::TErrorNotify handler = Owner->OnError;
    if (handler) handler(aEvent, aErrorCode);
    return aErrorCode;
  }

  // Raises OnError for a failure that ends the connection or the attempt, then closes, also when the handler
  // throws; returns the code as the handler left it.
  int NotifyErrorThenClose(TErrorEvent aEvent, int aErrorCode) {
    auto keep = Self().shared_from_this();
    int code = 0;
    try {
      code = NotifyError(aEvent, aErrorCode);
    } catch (...) {
      CloseWithNotification();
      throw;
    }
    CloseWithNotification();
    return code;
  }

  // A send failed: the error is reported, the connection closed, and the sending call ends.
  [[noreturn]] void SendFailed(int aErrorCode) {
    auto keep = Self().shared_from_this();
    const int code = NotifyErrorThenClose(eeSend, aErrorCode);
    if (code != 0) RaiseSocketError(code);
    throw EAbort();
  }

  // Raises OnDisconnect once, then releases whatever the handler does; the socket still reads as connected
  // while the handler runs.
  void CloseWithNotification() {
    if (FClosing || Phase == TPhase::Idle || Phase == TPhase::Closed) return;
    auto keep = Self().shared_from_this();
    FClosing = true;
    struct TReleaseAtEnd {
      TState& S;
      ~TReleaseAtEnd() { S.Release(); }
    } release{Self()};
    Notify(&TClientSocket::OnDisconnect);
  }

  // For the back end's Release, after it gave everything up.
  void Released() {
    FClosing = false;
    Phase = TPhase::Closed;
  }

 private:
  TState& Self() { return static_cast<TState&>(*this); }

  bool FClosing = false;  // OnDisconnect is running: a nested close raises nothing
};

}  // namespace kr::platform
