#include "platform/MessageLoop.h"

#include "platform/posix/Loop.h"

namespace kr::platform {

namespace posix {

std::shared_ptr<TLoop> CurrentLoop() {
  thread_local std::shared_ptr<TLoop> loop = std::make_shared<TLoop>();
  return loop;
}

}  // namespace posix

namespace {

constexpr std::chrono::milliseconds kConditionSlice{5};

asio::io_context& Ready(posix::TLoop& aLoop) {
  if (aLoop.Context.stopped()) aLoop.Context.restart();
  return aLoop.Context;
}

}  // namespace

std::size_t ProcessMessages() {
  auto loop = posix::CurrentLoop();
  return Ready(*loop).poll();
}

bool RunFor(std::chrono::milliseconds aDuration) {
  auto loop = posix::CurrentLoop();
  loop->QuitRequested = false;
  const auto deadline = std::chrono::steady_clock::now() + aDuration;
  while (!loop->QuitRequested && std::chrono::steady_clock::now() < deadline) {
    Ready(*loop).run_one_until(deadline);
  }
  const bool quit = loop->QuitRequested;
  loop->QuitRequested = false;
  return !quit;
}

bool RunUntil(const std::function<bool()>& aDone, std::chrono::milliseconds aTimeout) {
  auto loop = posix::CurrentLoop();
  const auto deadline = std::chrono::steady_clock::now() + aTimeout;
  while (!aDone()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return aDone();
    // Wake at least every slice: the condition may depend on another thread.
    Ready(*loop).run_one_until(std::min(deadline, now + kConditionSlice));
  }
  return true;
}

void RunUntilQuit() {
  auto loop = posix::CurrentLoop();
  loop->QuitRequested = false;
  while (!loop->QuitRequested) Ready(*loop).run_one();
  loop->QuitRequested = false;
}

void Quit() {
  auto loop = posix::CurrentLoop();
  loop->QuitRequested = true;
  loop->Context.stop();
}

}  // namespace kr::platform
