// The message loop of the library's own platform layer, for hosts that have none: the library's sockets and
// timers are served only while the host runs these.
#include <chrono>

#include "intf/uKR_MsgClientIntf.h"
#include "platform/MessageLoop.h"

extern "C" std::size_t KR_ProcessMessages() { return kr::platform::ProcessMessages(); }

extern "C" bool KR_RunFor(std::int32_t aMilliseconds) {
  return kr::platform::RunFor(std::chrono::milliseconds(aMilliseconds));
}

extern "C" bool KR_RunUntil(bool (*aDone)(void* aContext), void* aContext, std::int32_t aTimeoutMs) {
  return kr::platform::RunUntil([&] { return aDone(aContext); }, std::chrono::milliseconds(aTimeoutMs));
}

extern "C" void KR_RunUntilQuit() { kr::platform::RunUntilQuit(); }

extern "C" void KR_Quit() { kr::platform::Quit(); }
