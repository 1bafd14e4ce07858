// Winsock for the back end's sockets.
#pragma once

#include "platform/win32/Win32.h"

namespace kr::platform::win32 {

// Starts Winsock once per process, before the first socket. It is never cleaned up: WSACleanup must not
// run from a library's unloading, and the process's end releases it.
void StartWinsock();

}  // namespace kr::platform::win32
