// The POSIX back end's message loop: one Asio io_context per thread. Sockets and timers keep the loop of the
// thread that created them alive for as long as they exist.
#pragma once

#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif
#ifndef ASIO_NO_DEPRECATED
#define ASIO_NO_DEPRECATED
#endif
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <memory>

namespace kr::platform::posix {

struct TLoop {
  asio::io_context Context;
  // Keeps run_for / run_one_until waiting when nothing is pending, as a window-message loop does.
  asio::executor_work_guard<asio::io_context::executor_type> Work{Context.get_executor()};
  bool QuitRequested = false;
};

// The calling thread's loop, created on first use.
std::shared_ptr<TLoop> CurrentLoop();

// Runs a socket notification as the loop delivers it: exceptions end here and are discarded.
template <class F>
void DeliverNotification(F&& aNotification) noexcept {
  try {
    aNotification();
  } catch (...) {
    // The socket layer swallows what its notification handlers raise; nothing above may see it.
  }
}

}  // namespace kr::platform::posix
