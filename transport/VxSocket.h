// The framed TCP transport: the connection object TVxSocket, the frame functions on top of it, and the
// client component TVxTCPClient with its login handshake, keep-alive and reconnection cycle.
//
// Threads: a component is used from one thread, the one that calls Connect; every event runs on that thread
// while it runs its message loop (platform/MessageLoop.h). Events are skipped while unassigned; handlers
// must not destroy the component that raises them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ClientSocket.h"
#include "platform/TimerWindow.h"
#include "transport/VxFrame.h"

namespace kr {

using platform::TErrorEvent;
using platform::eeGeneral;
using platform::eeSend;
using platform::eeReceive;
using platform::eeConnect;
using platform::eeDisconnect;
using platform::eeAccept;
using platform::eeLookup;

class TVxTCPClient;

// The connection object every event passes: one platform socket, owned here. A component replaces it at every
// connection attempt; events get the one that notified, which stays valid for the whole event.
class TVxSocket {
 public:
  explicit TVxSocket(std::unique_ptr<platform::TClientSocket> aSocket) : FSocket(std::move(aSocket)) {}

  // The operating-system socket handle, -1 when there is none.
  platform::TSocketHandle ID() const { return FSocket->Handle(); }
  // Defined only for connections that a server holds; on a client connection it throws kr::Exception.
  bool Auth() const;
  // Sends a data command on this connection, without looking at the connection state.
  void Send(char16_t Cmd, const std::u16string& A);

  platform::TClientSocket& Platform() { return *FSocket; }
  const platform::TClientSocket& Platform() const { return *FSocket; }

 private:
  std::unique_ptr<platform::TClientSocket> FSocket;
};

// Builds one frame of aCmd and aA (kind by Internal) and hands it to the socket's ordered send. Throws
// "The message size is too large" before anything is sent; the socket layer's EAbort after a send failure.
void SendFrame(TVxSocket& Socket, char16_t Cmd, const std::u16string& A, bool Internal);

using TVxSocketEvent = std::function<void(TVxTCPClient* Sender, TVxSocket& Socket)>;
using TVxSocketReadEvent =
    std::function<void(TVxTCPClient* Sender, TVxSocket& Socket, char16_t Cmd, const std::u16string& A)>;
using TVxSocketErrorEvent = std::function<void(TVxTCPClient* Sender, TVxSocket& Socket, TErrorEvent Event,
                                               std::int32_t ErrorCode, const std::u16string& ErrorMsg)>;
using TVxSocketDisconnectEvent = std::function<void(TVxTCPClient* Sender, TVxSocket& Socket, bool WasConnected)>;
using TVxSocketLoginRequestClientEvent =
    std::function<void(TVxTCPClient* Sender, TVxSocket& Socket, std::u16string& Data)>;
using TVxSocketLoginResponseClientEvent =
    std::function<void(TVxTCPClient* Sender, TVxSocket& Socket, bool Accepted, const std::u16string& Data)>;
using TVxSocketReconnectionEvent =
    std::function<void(TVxTCPClient* Sender, TVxSocket& Socket, std::int32_t Attempt, bool& Cancel)>;
using TVxSocketCommandReceiver = std::function<void(TVxSocket& Socket, char16_t Cmd, const std::u16string& A)>;

// The receive step for one read notification of Socket, on Owner's receive buffer. OnError gets the failures
// of the step (eeReceive, -1, "Error on buffer reading (...)"); OnInternal and OnData the commands by kind.
// A null Owner is refused with "Socket: Unknown class to get cache".
void ReadFrames(TVxTCPClient* Owner, TVxSocket& Socket, const TVxSocketErrorEvent& OnError,
                const TVxSocketCommandReceiver& OnInternal, const TVxSocketCommandReceiver& OnData);

// State of the reconnection cycle.
struct TVxReconnection {
  bool Challenge = false;     // a cycle is running
  bool TimerEnabled = false;  // the reconnection timer is armed
  std::int32_t Attempt = 0;   // the current or last attempt of the cycle, from 1
  std::unique_ptr<platform::TTimerWindow> Handle;  // created at the first loss that starts a cycle
};

class TVxTCPClient {
 public:
  TVxTCPClient();
  ~TVxTCPClient();
  TVxTCPClient(const TVxTCPClient&) = delete;
  TVxTCPClient& operator=(const TVxTCPClient&) = delete;

  // Properties.
  const std::u16string& About() const { return FAbout; }
  std::uint16_t Port() const { return FPort; }
  void SetPort(std::uint16_t aPort) { FPort = aPort; }
  const std::u16string& Host() const { return FHost; }
  void SetHost(const std::u16string& aHost) { FHost = aHost; }
  bool KeepAlive() const { return FKeepAlive; }
  void SetKeepAlive(bool aKeepAlive) { FKeepAlive = aKeepAlive; }
  std::int32_t KeepAliveInterval() const { return FKeepAliveInterval; }
  void SetKeepAliveInterval(std::int32_t aMs) { FKeepAliveInterval = aMs; }
  bool AutoReconnect() const { return FAutoReconnect; }
  void SetAutoReconnect(bool aAutoReconnect) { FAutoReconnect = aAutoReconnect; }
  std::int32_t AutoReconnectInterval() const { return FAutoReconnectInterval; }
  void SetAutoReconnectInterval(std::int32_t aMs) { FAutoReconnectInterval = aMs; }
  std::int32_t AutoReconnectAttempts() const { return FAutoReconnectAttempts; }
  void SetAutoReconnectAttempts(std::int32_t aAttempts) { FAutoReconnectAttempts = aAttempts; }
  // The largest inbound payload accepted; a frame announcing more is a framing failure.
  std::size_t MaxFrameSize() const { return FMaxFrameSize; }
  void SetMaxFrameSize(std::size_t aBytes) { FMaxFrameSize = aBytes; }

  // True from just before OnConnect until the disconnect notification has been handled.
  bool Connected() const;
  // The current connection's socket handle, -1 when it has none.
  platform::TSocketHandle SocketHandle() const;

  // Starts a connection attempt unless connected; ends a running reconnection cycle first. Returns once the
  // attempt has started; the outcome arrives as events. Throws "Host not specified" / "Port not specified".
  void Connect();
  // Closes an established connection; OnDisconnect runs before it returns. Does nothing unless connected.
  void Disconnect();
  // Ends a reconnection cycle. Throws "Failed to destroy internal reconnection timer" if the timer stays.
  void StopReconnection();
  // Sends a data command. Throws "Socket is not connected to send" unless connected.
  void Send(char16_t Cmd, const std::u16string& A);

  // Events, in the order of their backing fields.
  TVxSocketLoginRequestClientEvent OnLoginRequest;
  TVxSocketLoginResponseClientEvent OnLoginResponse;
  TVxSocketEvent OnConnect;
  TVxSocketDisconnectEvent OnDisconnect;
  TVxSocketReadEvent OnRead;
  TVxSocketErrorEvent OnError;
  TVxSocketEvent OnConnectionLost;
  TVxSocketReconnectionEvent OnReconnect;

  // Read-only views for diagnostics and tests.
  const TVxReconnection& ReconnectionState() const { return Reconnection; }
  bool WatchesConnectionLoss() const { return MonConnectionLost; }
  std::size_t BufferedBytes() const { return Cache.Size(); }

 private:
  friend void ReadFrames(TVxTCPClient*, TVxSocket&, const TVxSocketErrorEvent&, const TVxSocketCommandReceiver&,
                         const TVxSocketCommandReceiver&);

  void CreateSocket();
  void DoConnect();
  void DoDisconnect(bool WasConnected);
  void EnableKeepAlive(TVxSocket& Socket, std::int32_t Interval);

  // Notification handlers of the platform socket.
  void SocketConnect();
  void SocketDisconnect();
  void SocketRead();
  void SocketError(TErrorEvent Event, int& ErrorCode);
  void InternalCommand(TVxSocket& Socket, char16_t Cmd, const std::u16string& A);
  void DataCommand(TVxSocket& Socket, char16_t Cmd, const std::u16string& A);

  // Reconnection cycle.
  void StartOrContinueReconnection();
  void ArmReconnectionTimer();
  void KillReconnectionTimer();
  void ReconnectionTick(unsigned aTimerID);

  std::shared_ptr<TVxSocket> C;  // the current or last connection
  TVxSocketCache Cache;
  TVxReconnection Reconnection;
  std::u16string FAbout;
  std::uint16_t FPort = 0;
  std::u16string FHost;
  bool FKeepAlive = false;
  std::int32_t FKeepAliveInterval = 15000;
  bool FAutoReconnect = false;
  std::int32_t FAutoReconnectInterval = 10000;
  std::int32_t FAutoReconnectAttempts = 10;
  std::size_t FMaxFrameSize = vx::kDefaultMaxFrameSize;
  bool MonConnectionLost = false;  // a disconnect now counts as a connection loss
};

}  // namespace kr
