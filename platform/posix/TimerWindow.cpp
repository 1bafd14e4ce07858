// Timers of a hidden timer window, as steady timers on the thread's loop. A tick that raises lets the
// exception leave the loop function that delivered it, as it would leave a window procedure.
#include "platform/TimerWindow.h"

#include <map>

#include "platform/posix/Loop.h"

#include <asio/steady_timer.hpp>

namespace kr::platform {

struct TTimerWindow::Impl : std::enable_shared_from_this<TTimerWindow::Impl> {
  struct TTimer {
    explicit TTimer(asio::io_context& aContext) : Timer(aContext) {}
    asio::steady_timer Timer;
    std::chrono::milliseconds Period{0};
    unsigned Generation = 0;  // tells a tick of the current arming from one of an earlier arming
  };

  std::shared_ptr<posix::TLoop> Loop = posix::CurrentLoop();
  TTick OnTimer;
  bool Destroyed = false;
  std::map<unsigned, TTimer> Timers;

  void Schedule(unsigned aTimerID, TTimer& aTimer) {
    aTimer.Timer.expires_at(aTimer.Timer.expiry() + aTimer.Period);
    aTimer.Timer.async_wait([weak = weak_from_this(), aTimerID, generation = aTimer.Generation](const asio::error_code& aError) {
      auto self = weak.lock();
      if (!self || aError || self->Destroyed) return;
      auto it = self->Timers.find(aTimerID);
      if (it == self->Timers.end() || it->second.Generation != generation) return;
      self->Schedule(aTimerID, it->second);  // periodic until killed
      const TTick tick = self->OnTimer;
      if (tick) tick(aTimerID);
    });
  }
};

TTimerWindow::TTimerWindow(TTick aOnTimer) : FImpl(std::make_shared<Impl>()) { FImpl->OnTimer = std::move(aOnTimer); }

TTimerWindow::~TTimerWindow() {
  FImpl->Destroyed = true;
  FImpl->Timers.clear();
}

bool TTimerWindow::SetTimer(unsigned aTimerID, std::uint32_t aPeriodMs) {
  auto [it, inserted] = FImpl->Timers.try_emplace(aTimerID, FImpl->Loop->Context);
  Impl::TTimer& timer = it->second;
  timer.Timer.cancel();
  ++timer.Generation;
  timer.Period = std::chrono::milliseconds(aPeriodMs);
  timer.Timer.expires_at(std::chrono::steady_clock::now());
  FImpl->Schedule(aTimerID, timer);
  return true;
}

bool TTimerWindow::KillTimer(unsigned aTimerID) {
  auto it = FImpl->Timers.find(aTimerID);
  if (it == FImpl->Timers.end()) return false;
  FImpl->Timers.erase(it);
  return true;
}

}  // namespace kr::platform
