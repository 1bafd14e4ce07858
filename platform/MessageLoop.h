// The message loop of the calling thread. Every socket notification and timer tick of the objects a thread
// creates is delivered on that thread, one at a time, while the thread runs its loop through these functions.
// A host that has no loop of its own drives it with them (the library exports them for that).
//
// A socket notification never lets an exception escape (the socket layer discards it at delivery). An
// exception that leaves a timer tick propagates out of the running function to its caller, as it would leave
// the window procedure of a hidden timer window. On Windows a host may dispatch the ticks with its own
// message loop instead; an exception cannot cross the system's dispatcher safely, so it is discarded there.
#pragma once

#include <chrono>
#include <functional>

namespace kr::platform {

// Runs every notification that is ready now, without waiting. Returns the number run.
std::size_t ProcessMessages();

// Runs notifications as they arrive for aDuration, or until Quit is called. Returns false if Quit ended it.
bool RunFor(std::chrono::milliseconds aDuration);

// Runs notifications until aDone() holds or aTimeout passes. aDone() is checked after each notification and
// at least every few milliseconds, so it may depend on other threads. Returns aDone() at the end.
bool RunUntil(const std::function<bool()>& aDone, std::chrono::milliseconds aTimeout);

// Runs notifications until Quit is called on this thread.
void RunUntilQuit();

// Ends RunFor / RunUntilQuit of this thread once the current notification returns.
void Quit();

}  // namespace kr::platform
