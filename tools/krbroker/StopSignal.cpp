#include "tools/krbroker/StopSignal.h"

#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif
#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>

#include <csignal>

namespace kr::broker {

int WaitForStopSignal() {
  asio::io_context context;
  asio::signal_set signals(context, SIGINT, SIGTERM);
  int received = SIGTERM;
  signals.async_wait([&](const asio::error_code&, int aSignal) { received = aSignal; });
  context.run();
  return received;
}

}  // namespace kr::broker
