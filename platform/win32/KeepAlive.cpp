#include "platform/ClientSocket.h"

#include "platform/win32/Winsock.h"

namespace kr::platform {

bool SetKeepAliveVals(TSocketHandle aHandle, bool aOn, std::uint32_t aIdleMs, std::uint32_t aIntervalMs) {
  tcp_keepalive values{};
  values.onoff = aOn ? 1 : 0;
  values.keepalivetime = aIdleMs;
  values.keepaliveinterval = aIntervalMs;
  DWORD returned = 0;
  return WSAIoctl(static_cast<SOCKET>(aHandle), SIO_KEEPALIVE_VALS, &values, sizeof values, nullptr, 0, &returned,
                  nullptr, nullptr) == 0;
}

}  // namespace kr::platform
