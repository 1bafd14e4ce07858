// The far end of the client socket tests: a TCP server on 127.0.0.1 with an ephemeral port, driven from
// the test (or a thread of the test) with blocking steps that give up at a deadline. It runs on Asio, apart
// from the message loop under test; the client's handshake completes in the kernel, so Accept can follow
// the client's connect notification.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace kr::test {

class TLoopbackPeer {
 public:
  TLoopbackPeer();
  ~TLoopbackPeer();
  TLoopbackPeer(const TLoopbackPeer&) = delete;
  TLoopbackPeer& operator=(const TLoopbackPeer&) = delete;

  std::uint16_t Port() const;
  // Takes the next client connection; false when none came in time.
  bool Accept(std::chrono::milliseconds aTimeout = std::chrono::seconds(5));
  void Send(const std::vector<std::uint8_t>& aBytes);
  // Reads until aCount bytes have come, the client closed or the time is up; returns what came.
  std::vector<std::uint8_t> Receive(std::size_t aCount, std::chrono::milliseconds aTimeout = std::chrono::seconds(10));
  // True once the client has closed its end (everything before the end is read and dropped).
  bool WaitForClientClose(std::chrono::milliseconds aTimeout = std::chrono::seconds(5));
  // Ends the connection: with a FIN, or abortively with a reset.
  void Close();
  void Reset();

  struct Impl;

 private:
  std::unique_ptr<Impl> FImpl;
};

// A loopback port where nothing listens: bound once, then released.
std::uint16_t UnusedLoopbackPort();

}  // namespace kr::test
