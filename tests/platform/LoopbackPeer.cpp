#include "tests/platform/LoopbackPeer.h"

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

namespace kr::test {

using asio::ip::tcp;

struct TLoopbackPeer::Impl {
  asio::io_context Context;
  tcp::acceptor Acceptor{Context, tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
  tcp::socket Socket{Context};

  // Runs the started operation until its handler set aDone or the time is up; cancels it then.
  bool Run(const bool& aDone, std::chrono::milliseconds aTimeout) {
    Context.restart();
    Context.run_for(aTimeout);
    if (!aDone) {
      asio::error_code ignored;
      Acceptor.cancel(ignored);
      Socket.cancel(ignored);
      Context.restart();
      Context.run();  // lets the cancelled handlers finish
    }
    return aDone;
  }
};

TLoopbackPeer::TLoopbackPeer() : FImpl(std::make_unique<Impl>()) {}
TLoopbackPeer::~TLoopbackPeer() = default;

std::uint16_t TLoopbackPeer::Port() const { return FImpl->Acceptor.local_endpoint().port(); }

bool TLoopbackPeer::Accept(std::chrono::milliseconds aTimeout) {
  bool done = false;
  FImpl->Acceptor.async_accept(FImpl->Socket, [&](const asio::error_code& aError) { done = !aError; });
  return FImpl->Run(done, aTimeout);
}

void TLoopbackPeer::Send(const std::vector<std::uint8_t>& aBytes) { asio::write(FImpl->Socket, asio::buffer(aBytes)); }

std::vector<std::uint8_t> TLoopbackPeer::Receive(std::size_t aCount, std::chrono::milliseconds aTimeout) {
  std::vector<std::uint8_t> bytes(aCount);
  std::size_t got = 0;
  bool done = false;
  asio::async_read(FImpl->Socket, asio::buffer(bytes), [&](const asio::error_code&, std::size_t aRead) {
    got = aRead;
    done = true;
  });
  FImpl->Run(done, aTimeout);
  bytes.resize(got);
  return bytes;
}

bool TLoopbackPeer::WaitForClientClose(std::chrono::milliseconds aTimeout) {
  std::vector<std::uint8_t> sink(64 * 1024);
  bool closed = false;
  const auto deadline = std::chrono::steady_clock::now() + aTimeout;
  while (!closed && std::chrono::steady_clock::now() < deadline) {
    bool done = false;
    FImpl->Socket.async_read_some(asio::buffer(sink), [&](const asio::error_code& aError, std::size_t) {
      done = true;
      closed = static_cast<bool>(aError);
    });
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!FImpl->Run(done, std::max(left, std::chrono::milliseconds(1)))) break;
  }
  return closed;
}

void TLoopbackPeer::Close() {
  asio::error_code ignored;
  FImpl->Socket.shutdown(tcp::socket::shutdown_send, ignored);
  FImpl->Socket.close(ignored);
}

void TLoopbackPeer::Reset() {
  asio::error_code ignored;
  FImpl->Socket.set_option(asio::socket_base::linger(true, 0), ignored);
  FImpl->Socket.close(ignored);
}

std::uint16_t UnusedLoopbackPort() {
  asio::io_context context;
  tcp::acceptor acceptor(context, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  return acceptor.local_endpoint().port();
}

}  // namespace kr::test
