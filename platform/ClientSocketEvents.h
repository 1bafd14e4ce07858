// For the back ends: raising a client socket's notifications. Each handler is called through a copy, since it
// may replace or clear its event, or destroy the socket, while it runs; a null socket (one already destroyed)
// raises nothing.
#pragma once

#include "platform/ClientSocket.h"

namespace kr::platform {

inline void RaiseNotification(TClientSocket* aSocket, TClientSocket::TNotify TClientSocket::*aEvent) {
  if (!aSocket) return;
  const TClientSocket::TNotify handler = aSocket->*aEvent;
  if (handler) handler();
}

// Raises OnError; returns the code as the handler left it (0 when nothing was raised).
inline int RaiseErrorNotification(TClientSocket* aSocket, TErrorEvent aEvent, int aErrorCode) {
  if (!aSocket) return 0;
  const TClientSocket::TErrorNotify handler = aSocket->OnError;
  if (handler) handler(aEvent, aErrorCode);
  return aErrorCode;
}

}  // namespace kr::platform
