// The broker's side of the framed transport, as a small server on its own thread: it accepts connections,
// speaks frames both ways, answers the login command with 'A' or 'R', and can close connections, go down and
// come back on the same port. The test suites use it as the library's peer; the reference broker grows out of it.
//
// Every public function may be called from any thread, and but for Start and Stop from the handlers of
// TPeerOptions too; each one that changes something has happened on the server's thread when it returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kr::broker {

// One frame the peer received, in arrival order over all connections.
struct TPeerFrame {
  std::size_t Connection;  // number of the connection, from 0 in order of acceptance
  bool Internal;
  char16_t Cmd;
  std::u16string A;
};

struct TPeerOptions {
  std::string Address = "127.0.0.1";
  bool AcceptLogin = true;              // answer 'L' with 'A', else with 'R'
  std::u16string LoginAnswer = u"Welcome";
  std::size_t MaxFrameSize = 64u << 20;
  // A connection not yet admitted (see Admit) may send frames up to this size only; 0: MaxFrameSize.
  std::size_t MaxFrameSizeBeforeAdmit = 0;
  // Bytes queued for a connection that does not read them; past this it is dropped. 0: no limit.
  std::size_t MaxQueuedBytes = 0;
  // Connections open at once; one more is closed at acceptance. 0: no limit.
  std::size_t MaxConnections = 0;
  bool Record = true;                   // keep every frame and byte for Frames() and Received()

  // A server built on the peer takes the commands over: with OnCommand set, logins are not answered by the
  // peer. The handlers run on the server's thread, one at a time, and may call Send and Close.
  std::function<void(const TPeerFrame& aFrame)> OnCommand;
  // A connection has closed, from either side; aReason is empty for an orderly close.
  std::function<void(std::size_t aConnection, const std::string& aReason)> OnClosed;
  // A connection sent what is not a valid frame; it is closed right after.
  std::function<void(std::size_t aConnection, const std::u16string& aFailure)> OnFailure;
  std::function<void(std::size_t aConnection, const std::string& aRemote)> OnAccepted;
};

class TBrokerPeer {
 public:
  explicit TBrokerPeer(TPeerOptions aOptions = {});
  ~TBrokerPeer();
  TBrokerPeer(const TBrokerPeer&) = delete;
  TBrokerPeer& operator=(const TBrokerPeer&) = delete;

  // Starts listening on aPort (0: an ephemeral port) and returns the port. Throws kr::ESocketError saying why
  // when it cannot listen; the peer is then stopped.
  std::uint16_t Start(std::uint16_t aPort = 0);
  // Goes down: closes the listener and every connection. Start(Port()) brings it back on the same port.
  void Stop();
  std::uint16_t Port() const;

  void SetAcceptLogin(bool aAccept, std::u16string aAnswer);

  // Connections accepted so far, and those still open.
  std::size_t AcceptedCount() const;
  std::size_t OpenCount() const;

  void Send(std::size_t aConnection, char16_t aCmd, const std::u16string& aA, bool aInternal = false);
  // Lifts a connection's frame limit from MaxFrameSizeBeforeAdmit to MaxFrameSize (a server does so at login).
  void Admit(std::size_t aConnection);
  void SendRaw(std::size_t aConnection, std::vector<std::uint8_t> aBytes);
  // Closes a connection normally, or with a reset (the client sees an error rather than an orderly close).
  void Close(std::size_t aConnection);
  void Reset(std::size_t aConnection);

  std::vector<TPeerFrame> Frames() const;
  std::size_t FrameCount() const;
  // Every byte a connection sent, as received.
  std::vector<std::uint8_t> Received(std::size_t aConnection) const;
  // Framing failures seen (the connection is closed after each).
  std::vector<std::u16string> Failures() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> FImpl;
};

}  // namespace kr::broker
