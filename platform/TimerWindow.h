// A hidden timer window: timers identified by number that tick on the thread that created the window, once
// per period until killed. Destroying the window ends its timers without ticks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kr::platform {

class TTimerWindow {
 public:
  using TTick = std::function<void(unsigned aTimerID)>;

  explicit TTimerWindow(TTick aOnTimer);
  ~TTimerWindow();
  TTimerWindow(const TTimerWindow&) = delete;
  TTimerWindow& operator=(const TTimerWindow&) = delete;

  // Arms (or re-arms) timer aTimerID with a period of aPeriodMs milliseconds. False when the system refuses.
  bool SetTimer(unsigned aTimerID, std::uint32_t aPeriodMs);
  // Ends timer aTimerID. False when no such timer is armed.
  bool KillTimer(unsigned aTimerID);

  struct Impl;

 private:
  std::shared_ptr<Impl> FImpl;
};

}  // namespace kr::platform
