// Client socket on Asio: Asio resolves and connects; readiness waits drive the read notification and the
// ordered send queue, and the bytes themselves move with plain non-blocking system calls.
#include "platform/ClientSocket.h"
#include "platform/ClientSocketState.h"

#include <netdb.h>
#include <sys/ioctl.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <deque>

#include "platform/posix/Loop.h"
#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>

namespace kr::platform {

namespace {

using asio::ip::tcp;

// Lookup failures are reported with the resolver's own codes (negative EAI_* values), which ErrorText knows;
// every other failure with its errno value.
int LookupErrorCode(const asio::error_code& aError) {
  if (aError.category() == asio::error::get_netdb_category()) {
    switch (aError.value()) {
      case asio::error::host_not_found_try_again: return EAI_AGAIN;
      case asio::error::no_recovery: return EAI_FAIL;
      case asio::error::no_data: return EAI_NODATA;
      default: return EAI_NONAME;
    }
  }
  if (aError.category() == asio::error::get_addrinfo_category()) return aError.value();
  return aError.value() != 0 ? aError.value() : EAI_FAIL;
}

class TPosixClientSocket;

// Everything the pending Asio operations need. Their handlers hold it weakly, so that destroying the socket
// object ends its notifications at once, also from inside one of them.
struct TSocketState : TClientSocketState<TSocketState>, std::enable_shared_from_this<TSocketState> {

  explicit TSocketState(TClientSocket* aOwner)
      : TClientSocketState(aOwner), Loop(posix::CurrentLoop()), Resolver(Loop->Context), Socket(Loop->Context) {}

  std::shared_ptr<posix::TLoop> Loop;  // first member: outlives the Asio objects below
  tcp::resolver Resolver;
  tcp::socket Socket;
  std::string Host;
  std::uint16_t Port = 0;
  std::deque<std::vector<std::uint8_t>> SendQueue;  // front is partly sent from SendOffset on
  std::size_t SendOffset = 0;
  bool WaitingToWrite = false;
  unsigned Generation = 0;    // changes at every release: completions of earlier operations are stale


  void Open();
  void Abandon();
  bool SendStream(std::vector<std::uint8_t>&& aBuffer);

  // Gives up the handle, the lookup and the queue.
  void Release();

 private:
  void OnResolved(const asio::error_code& aError, const tcp::resolver::results_type& aResults);
  void OnConnected(const asio::error_code& aError);
  void WaitRead();
  void OnReadable();
  void WaitWrite();
  void OnWritable();
  // Writes as much of the queue as the socket takes now; returns the errno of a failure, 0 otherwise.
  int Flush();
  // Waits for the next bytes when the notification ends, however its handler ended: a handler's exception
  // is discarded at delivery and must not leave an open connection unread.
  struct TReadOnAfterwards {
    TSocketState& S;
    ~TReadOnAfterwards() {
      if (S.IsOpen()) S.WaitRead();
    }
  };
};

class TPosixClientSocket final : public TClientSocket {
 public:
  TPosixClientSocket() : FState(std::make_shared<TSocketState>(this)) {}
  ~TPosixClientSocket() override { FState->Abandon(); }

  void SetHost(const std::u16string& aHost) override { FState->Host = Utf16ToUtf8(aHost); }
  void SetPort(std::uint16_t aPort) override { FState->Port = aPort; }
  void Open() override { FState->Open(); }
  void Close() override { FState->Close(); }
  bool Connected() const override { return FState->Phase == TSocketState::TPhase::Open; }
  TSocketHandle Handle() const override {
    return FState->Socket.is_open() ? static_cast<TSocketHandle>(FState->Socket.native_handle())
                                    : InvalidSocketHandle;
  }
  std::size_t ReceiveLength() override {
    int pending = 0;
    if (!Connected() || ::ioctl(FState->Socket.native_handle(), FIONREAD, &pending) != 0) return 0;
    return static_cast<std::size_t>(pending);
  }
  std::size_t ReceiveBuf(std::uint8_t* aBuffer, std::size_t aCount) override {
    if (!Connected() || aCount == 0) return 0;
    const ssize_t n = ::recv(FState->Socket.native_handle(), aBuffer, aCount, MSG_DONTWAIT);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  bool SendStream(std::vector<std::uint8_t> aBuffer) override { return FState->SendStream(std::move(aBuffer)); }

 private:
  std::shared_ptr<TSocketState> FState;
};


void TSocketState::Open() {
  if (Phase != TPhase::Idle && Phase != TPhase::Closed) return;
  Phase = TPhase::LookingUp;
  Resolver.async_resolve(Host, std::to_string(Port), tcp::resolver::numeric_service,
                         [weak = weak_from_this(), generation = Generation](const asio::error_code& aError,
                                                                            tcp::resolver::results_type aResults) {
                           auto self = weak.lock();
                           if (!self || self->Generation != generation) return;
                           posix::DeliverNotification([&] { self->OnResolved(aError, aResults); });
                         });
}

void TSocketState::OnResolved(const asio::error_code& aError, const tcp::resolver::results_type& aResults) {
  if (!Alive() || Phase != TPhase::LookingUp) return;
  if (aError) {
    // The failed attempt closes itself, with its disconnect notification.
    const int code = NotifyErrorThenClose(eeLookup, LookupErrorCode(aError));
    if (code != 0) RaiseSocketError(code);
    return;
  }
  Phase = TPhase::Connecting;
  asio::async_connect(Socket, aResults, [weak = weak_from_this(), generation = Generation](
                                            const asio::error_code& aConnectError, const tcp::endpoint&) {
    auto self = weak.lock();
    if (!self || self->Generation != generation) return;
    posix::DeliverNotification([&] { self->OnConnected(aConnectError); });
  });
}

void TSocketState::OnConnected(const asio::error_code& aError) {
  if (!Alive() || Phase != TPhase::Connecting) return;
  if (aError) {
    Release();  // the attempt is over; no disconnect notification for a connection that never stood
    const int code = NotifyError(eeConnect, aError.value() != 0 ? aError.value() : ECONNREFUSED);
    if (code != 0) RaiseSocketError(code);
    return;
  }
  asio::error_code ignored;
  Socket.non_blocking(true, ignored);
  Phase = TPhase::Open;
  auto keep = shared_from_this();
  const TReadOnAfterwards readOn{*this};
  Notify(&TClientSocket::OnConnect);
}

void TSocketState::WaitRead() {
  Socket.async_wait(tcp::socket::wait_read, [weak = weak_from_this(), generation = Generation](const asio::error_code& aError) {
    auto self = weak.lock();
    if (!self || self->Generation != generation || aError == asio::error::operation_aborted) return;
    posix::DeliverNotification([&] { self->OnReadable(); });
  });
}

void TSocketState::OnReadable() {
  if (!IsOpen()) return;
  auto keep = shared_from_this();
  const TReadOnAfterwards readOn{*this};
  int pending = 0;
  if (::ioctl(Socket.native_handle(), FIONREAD, &pending) == 0 && pending > 0) {
    Notify(&TClientSocket::OnRead);
  } else {
    // Readable with nothing pending: the peer closed the connection, or it failed.
    std::uint8_t probe;
    const ssize_t n = ::recv(Socket.native_handle(), &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0) {
      CloseWithNotification();
      return;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      const int code = NotifyError(eeDisconnect, errno);
      if (code != 0) RaiseSocketError(code);
    }
  }
}

bool TSocketState::SendStream(std::vector<std::uint8_t>&& aBuffer) {
  if (!IsOpen()) return false;
  if (aBuffer.empty()) return true;
  SendQueue.push_back(std::move(aBuffer));
  if (WaitingToWrite) return true;  // behind what is queued already
  if (const int error = Flush()) SendFailed(error);
  return true;
}

int TSocketState::Flush() {
  while (!SendQueue.empty()) {
    const auto& front = SendQueue.front();
    const ssize_t n = ::send(Socket.native_handle(), front.data() + SendOffset, front.size() - SendOffset,
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        WaitWrite();
        return 0;
      }
      return errno;
    }
    SendOffset += static_cast<std::size_t>(n);
    if (SendOffset == front.size()) {
      SendQueue.pop_front();
      SendOffset = 0;
    }
  }
  return 0;
}

void TSocketState::WaitWrite() {
  WaitingToWrite = true;
  Socket.async_wait(tcp::socket::wait_write, [weak = weak_from_this(), generation = Generation](const asio::error_code& aError) {
    auto self = weak.lock();
    if (!self || self->Generation != generation || aError == asio::error::operation_aborted) return;
    self->WaitingToWrite = false;
    posix::DeliverNotification([&] { self->OnWritable(); });
  });
}

void TSocketState::OnWritable() {
  if (!IsOpen()) return;
  if (const int error = Flush()) SendFailed(error);
}

void TSocketState::Release() {
  asio::error_code ignored;
  Resolver.cancel();
  Socket.close(ignored);
  SendQueue.clear();
  SendOffset = 0;
  WaitingToWrite = false;
  ++Generation;
  Released();
}

void TSocketState::Abandon() {
  Owner = nullptr;
  Release();
}

}  // namespace

std::unique_ptr<TClientSocket> CreateBackEndClientSocket() { return std::make_unique<TPosixClientSocket>(); }

bool SetKeepAliveVals(TSocketHandle aHandle, bool aOn, std::uint32_t aIdleMs, std::uint32_t aIntervalMs) {
  // TCP counts keep-alive times in whole seconds: round up, never below one second, and never above the
  // 32767 seconds (9 hours) the system accepts.
  const auto seconds = [](std::uint32_t ms) {
    return static_cast<int>(std::min<std::uint32_t>(ms / 1000 + (ms % 1000 != 0 ? 1 : 0), 32767));
  };
  const int fd = static_cast<int>(aHandle);
  const int on = aOn ? 1 : 0;
  if (::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0) return false;
  if (!aOn) return true;
  const int idle = std::max(1, seconds(aIdleMs));
  const int interval = std::max(1, seconds(aIntervalMs));
  const int probes = 10;  // what the other platform sends before it gives a connection up
  return ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) == 0 &&
         ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) == 0 &&
         ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes) == 0;
}

}  // namespace kr::platform
