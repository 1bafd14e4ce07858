// What the Win32 back end's pieces share about the calling thread's message loop.
#pragma once

#include <exception>

namespace kr::platform::win32 {

// Hands an exception that left a timer tick to the loop function of this thread (platform/MessageLoop.h)
// that dispatched the tick; it is raised from there once the window procedure has returned, so that it
// never unwinds through the system's dispatch frames. Returns false when no such function is running (the
// host's own message loop dispatched the tick): the exception is then discarded, as Windows itself does
// with exceptions in WM_TIMER handlers.
bool PassToRunningLoop(std::exception_ptr aError) noexcept;

}  // namespace kr::platform::win32
