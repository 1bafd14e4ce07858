// Hidden message-only windows (HWND_MESSAGE) that hand their messages to a C++ object: the way socket
// notifications and timer ticks reach the thread that created the window.
#pragma once

#include <memory>

#include "platform/win32/Win32.h"

namespace kr::platform::win32 {

// Receives the messages of one window: WM_TIMER and everything from WM_APP on; the rest goes to
// DefWindowProcW. OnMessage must not throw: whatever it lets escape is discarded at the window procedure,
// since a C++ exception must not unwind through the system's dispatch frames.
class TMessageTarget {
 public:
  virtual void OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) = 0;

 protected:
  ~TMessageTarget() = default;
};

// A new message-only window of the calling thread. The window holds its target weakly, and holds it
// strongly only while one of its messages is being handled, so the target may destroy the window, and
// drop its last reference, from inside OnMessage. Returns nullptr when the system refuses.
HWND CreateMessageWindow(std::weak_ptr<TMessageTarget> aTarget);

// Destroys the window; messages still queued for it are dropped with it. Safe from
// inside the window's own messages. From a thread other than the window's, the window is asked to close on
// its own thread.
void DestroyMessageWindow(HWND aWindow) noexcept;

}  // namespace kr::platform::win32
