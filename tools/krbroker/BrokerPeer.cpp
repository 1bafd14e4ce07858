#include "tools/krbroker/BrokerPeer.h"

#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif
#include <asio.hpp>

#include <atomic>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "rtl/Exceptions.h"
#include "rtl/Utf.h"
#include "transport/VxFrame.h"

namespace kr::broker {

using asio::ip::tcp;

struct TBrokerPeer::Impl : std::enable_shared_from_this<TBrokerPeer::Impl> {
  struct TConnection : std::enable_shared_from_this<TConnection> {
    explicit TConnection(asio::io_context& aContext) : Socket(aContext) {}
    tcp::socket Socket;
    TVxSocketCache Cache;
    std::array<std::uint8_t, 64 * 1024> Chunk{};
    std::deque<std::vector<std::uint8_t>> Outbox;
    std::atomic<bool> Open{true};
    std::size_t Index = 0;
    std::size_t MaxFrameSize = 0;
    std::size_t QueuedBytes = 0;
  };

  explicit Impl(TPeerOptions aOptions) : Options(std::move(aOptions)) {}

  TPeerOptions Options;
  std::unique_ptr<asio::io_context> Context;
  std::unique_ptr<tcp::acceptor> Acceptor;
  std::thread Thread;
  std::uint16_t Port = 0;

  // Shared with the callers' threads.
  mutable std::mutex Lock;
  std::vector<std::shared_ptr<TConnection>> Connections;
  std::vector<std::vector<std::uint8_t>> Bytes;
  std::vector<TPeerFrame> Frames;
  std::vector<std::u16string> Failures;

  std::thread::id ServerThread;

  // Runs aWork on the server's thread and waits for it; runs it at once when called there.
  template <class F>
  void OnServer(F&& aWork) {
    if (!Context) return;
    if (std::this_thread::get_id() == ServerThread) {
      aWork();
      return;
    }
    std::promise<void> done;
    asio::post(*Context, [&] {
      try {
        aWork();
        done.set_value();
      } catch (...) {
        done.set_exception(std::current_exception());
      }
    });
    done.get_future().get();
  }

  std::shared_ptr<TConnection> Connection(std::size_t aIndex) {
    std::lock_guard<std::mutex> lock(Lock);
    if (aIndex >= Connections.size() || !Connections[aIndex]) throw Exception("No connection " + std::to_string(aIndex));
    return Connections[aIndex];
  }

  void Accept() {
    auto connection = std::make_shared<TConnection>(*Context);
    Acceptor->async_accept(connection->Socket, [self = shared_from_this(), connection](const asio::error_code& aError) {
      if (aError) return;  // the listener was closed
      std::size_t index;
      {
        std::lock_guard<std::mutex> lock(self->Lock);
        index = self->Connections.size();
        self->Connections.push_back(connection);
        self->Bytes.emplace_back();
      }
      connection->Index = index;
      connection->MaxFrameSize =
          self->Options.MaxFrameSizeBeforeAdmit != 0 ? self->Options.MaxFrameSizeBeforeAdmit : self->Options.MaxFrameSize;
      if (self->Options.MaxConnections != 0 && self->OpenConnections() > self->Options.MaxConnections) {
        self->CloseConnection(*connection, false, "too many connections");
        self->Accept();
        return;
      }
      if (self->Options.OnAccepted) {
        asio::error_code ignored;
        const auto remote = connection->Socket.remote_endpoint(ignored);
        self->Options.OnAccepted(index, remote.address().to_string() + ":" + std::to_string(remote.port()));
      }
      self->Read(index, connection);
      self->Accept();
    });
  }

  std::size_t OpenConnections() {
    std::lock_guard<std::mutex> lock(Lock);
    std::size_t n = 0;
    for (const auto& connection : Connections) n += connection && connection->Open ? 1 : 0;
    return n;
  }

  void Read(std::size_t aIndex, const std::shared_ptr<TConnection>& aConnection) {
    aConnection->Socket.async_read_some(
        asio::buffer(aConnection->Chunk),
        [self = shared_from_this(), aIndex, aConnection](const asio::error_code& aError, std::size_t aSize) {
          if (aError) {
            self->CloseConnection(*aConnection, false, aError == asio::error::eof ? "" : aError.message());
            return;
          }
          self->Received(aIndex, *aConnection, aSize);
          if (aConnection->Open) self->Read(aIndex, aConnection);
        });
  }

  void Received(std::size_t aIndex, TConnection& aConnection, std::size_t aSize) {
    if (Options.Record) {
      std::lock_guard<std::mutex> lock(Lock);
      Bytes[aIndex].insert(Bytes[aIndex].end(), aConnection.Chunk.begin(), aConnection.Chunk.begin() + static_cast<std::ptrdiff_t>(aSize));
    }
    bool failed = false;
    auto fail = [&](const std::u16string& aReason) {
      {
        std::lock_guard<std::mutex> lock(Lock);
        Failures.push_back(aReason);
      }
      if (Options.OnFailure) Options.OnFailure(aIndex, aReason);
      failed = true;
    };
    auto record = [&](bool aInternal, char16_t aCmd, const std::u16string& aA) {
      TPeerFrame frame{aIndex, aInternal, aCmd, aA};
      if (Options.Record) {
        std::lock_guard<std::mutex> lock(Lock);
        Frames.push_back(frame);
      }
      if (Options.OnCommand) Options.OnCommand(frame);
    };
    TVxMemorySource source(aConnection.Chunk.data(), aSize);
    try {
      ReceiveFrames(
          aConnection.Cache, source, aConnection.MaxFrameSize, fail,
          [&](char16_t aCmd, const std::u16string& aA) {
            record(true, aCmd, aA);
            if (aCmd == vx::kLoginRequest && !Options.OnCommand) {
              bool accept;
              std::u16string answer;
              {
                std::lock_guard<std::mutex> lock(Lock);
                accept = Options.AcceptLogin;
                answer = Options.LoginAnswer;
              }
              Write(aConnection, BuildFrame(accept ? vx::kLoginAccepted : vx::kLoginRefused, answer, true));
            }
          },
          [&](char16_t aCmd, const std::u16string& aA) { record(false, aCmd, aA); });
    } catch (const std::exception& e) {
      fail(Utf8ToUtf16(e.what()));
    }
    if (failed) CloseConnection(aConnection, false, "bad frames");  // a client that sends bad frames is dropped
  }

  void Write(TConnection& aConnection, std::vector<std::uint8_t> aFrame) {
    if (!aConnection.Open) return;
    aConnection.QueuedBytes += aFrame.size();
    if (Options.MaxQueuedBytes != 0 && aConnection.QueuedBytes > Options.MaxQueuedBytes) {
      CloseConnection(aConnection, false, "does not read what is sent to it");
      return;
    }
    aConnection.Outbox.push_back(std::move(aFrame));
    if (aConnection.Outbox.size() == 1) WriteFront(aConnection);
  }

  void WriteFront(TConnection& aConnection) {
    // The handler holds the connection: a closed one may leave the list before the write completes.
    asio::async_write(aConnection.Socket, asio::buffer(aConnection.Outbox.front()),
                      [self = shared_from_this(), connection = aConnection.shared_from_this()](
                          const asio::error_code& aError, std::size_t) {
                        if (aError || !connection->Open) return;
                        connection->QueuedBytes -= connection->Outbox.front().size();
                        connection->Outbox.pop_front();
                        if (!connection->Outbox.empty()) self->WriteFront(*connection);
                      });
  }

  void CloseConnection(TConnection& aConnection, bool aReset, const std::string& aReason = {}) {
    if (!aConnection.Open) return;
    aConnection.Open = false;
    asio::error_code ignored;
    if (aReset) aConnection.Socket.set_option(asio::socket_base::linger(true, 0), ignored);
    aConnection.Socket.close(ignored);
    aConnection.Outbox.clear();
    aConnection.QueuedBytes = 0;
    if (!Options.Record) {
      // A long-running server keeps nothing of a closed connection; its pending handlers hold it till they end.
      std::lock_guard<std::mutex> lock(Lock);
      Connections[aConnection.Index].reset();
    }
    if (Options.OnClosed) Options.OnClosed(aConnection.Index, aReason);
  }
};

TBrokerPeer::TBrokerPeer(TPeerOptions aOptions) : FImpl(std::make_shared<Impl>(std::move(aOptions))) {}

TBrokerPeer::~TBrokerPeer() { Stop(); }

std::uint16_t TBrokerPeer::Start(std::uint16_t aPort) {
  Stop();
  auto& impl = *FImpl;
  // Listening is set up first, so that a failure leaves nothing half started.
  auto context = std::make_unique<asio::io_context>();
  auto acceptor = std::make_unique<tcp::acceptor>(*context);
  try {
    const tcp::endpoint endpoint(asio::ip::make_address(impl.Options.Address), aPort);
    acceptor->open(endpoint.protocol());
    acceptor->set_option(asio::socket_base::reuse_address(true));
    acceptor->bind(endpoint);
    acceptor->listen();
    impl.Port = acceptor->local_endpoint().port();
  } catch (const std::exception& e) {
    throw ESocketError("Cannot listen on " + impl.Options.Address + ":" + std::to_string(aPort) + ": " + e.what());
  }
  impl.Context = std::move(context);
  impl.Acceptor = std::move(acceptor);
  impl.Accept();
  std::promise<std::thread::id> started;
  impl.Thread = std::thread([context = impl.Context.get(), &started] {
    started.set_value(std::this_thread::get_id());
    auto work = asio::make_work_guard(*context);
    context->run();
  });
  impl.ServerThread = started.get_future().get();
  return impl.Port;
}

void TBrokerPeer::Stop() {
  auto& impl = *FImpl;
  if (!impl.Context) return;
  impl.OnServer([&] {
    asio::error_code ignored;
    impl.Acceptor->close(ignored);
    std::vector<std::shared_ptr<Impl::TConnection>> open;
    {
      std::lock_guard<std::mutex> lock(impl.Lock);
      for (auto& connection : impl.Connections) {
        if (connection) open.push_back(connection);
      }
    }
    for (auto& connection : open) impl.CloseConnection(*connection, false);
  });
  impl.Context->stop();
  impl.Thread.join();
  // Pending handlers hold the connections; they go with the context.
  impl.Acceptor.reset();
  {
    std::lock_guard<std::mutex> lock(impl.Lock);
    for (auto& connection : impl.Connections) connection.reset();
  }
  impl.Context.reset();
}

std::uint16_t TBrokerPeer::Port() const { return FImpl->Port; }

void TBrokerPeer::SetAcceptLogin(bool aAccept, std::u16string aAnswer) {
  std::lock_guard<std::mutex> lock(FImpl->Lock);
  FImpl->Options.AcceptLogin = aAccept;
  FImpl->Options.LoginAnswer = std::move(aAnswer);
}

std::size_t TBrokerPeer::AcceptedCount() const {
  std::lock_guard<std::mutex> lock(FImpl->Lock);
  return FImpl->Connections.size();
}

std::size_t TBrokerPeer::OpenCount() const {
  std::lock_guard<std::mutex> lock(FImpl->Lock);
  std::size_t n = 0;
  for (const auto& connection : FImpl->Connections) n += connection && connection->Open ? 1 : 0;
  return n;
}

void TBrokerPeer::Send(std::size_t aConnection, char16_t aCmd, const std::u16string& aA, bool aInternal) {
  SendRaw(aConnection, BuildFrame(aCmd, aA, aInternal));
}

void TBrokerPeer::SendRaw(std::size_t aConnection, std::vector<std::uint8_t> aBytes) {
  auto connection = FImpl->Connection(aConnection);
  FImpl->OnServer([&] { FImpl->Write(*connection, std::move(aBytes)); });
}

void TBrokerPeer::Admit(std::size_t aConnection) {
  auto connection = FImpl->Connection(aConnection);
  FImpl->OnServer([&] { connection->MaxFrameSize = FImpl->Options.MaxFrameSize; });
}

void TBrokerPeer::Close(std::size_t aConnection) {
  auto connection = FImpl->Connection(aConnection);
  FImpl->OnServer([&] { FImpl->CloseConnection(*connection, false); });
}

void TBrokerPeer::Reset(std::size_t aConnection) {
  auto connection = FImpl->Connection(aConnection);
  FImpl->OnServer([&] { FImpl->CloseConnection(*connection, true); });
}

std::vector<TPeerFrame> TBrokerPeer::Frames() const {
  std::lock_guard<std::mutex> lock(FImpl->Lock);
  return FImpl->Frames;
}

std::size_t TBrokerPeer::FrameCount() const {
  std::lock_guard<std::mutex> lock(FImpl->Lock);
  return FImpl->Frames.size();
}

std::vector<std::uint8_t> TBrokerPeer::Received(std::size_t aConnection) const {
  std::lock_guard<std::mutex> lock(FImpl->Lock);
  return aConnection < FImpl->Bytes.size() ? FImpl->Bytes[aConnection] : std::vector<std::uint8_t>{};
}

std::vector<std::u16string> TBrokerPeer::Failures() const {
  std::lock_guard<std::mutex> lock(FImpl->Lock);
  return FImpl->Failures;
}

}  // namespace kr::broker
