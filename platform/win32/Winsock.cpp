#include "platform/win32/Winsock.h"

namespace kr::platform::win32 {

void StartWinsock() {
  static const int started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data);
  }();
  static_cast<void>(started);  // a failure shows in the first socket call, with its own code
}

}  // namespace kr::platform::win32
