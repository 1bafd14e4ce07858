// The client component: one connection at a time, the login handshake on every new one, keep-alive, and the
// detection of a lost connection, which hands over to the reconnection cycle (VxReconnection.cpp).
//
//            Connect                 connect notification
//   Idle ---------------> Connecting ---------------------> Connected
//    ^                        |                                 |
//    |   connect or lookup    |            Disconnect           |
//    +------- failure --------+<--------------------------------+
//    |                                                          | loss (peer closed, network failed)
//    |                         AutoReconnect off                v
//    +-------------------------------------------------- connection lost
//                                                               | AutoReconnect on
//                                                               v
//                 attempts used up,     +-------------------> Waiting ----- timer tick ----> Reconnecting
//    Idle <------ OnReconnect cancels, -+                       ^                               |
//                 StopReconnection                              +---- attempt failed -----------+
//                                                         success of an attempt: Connected
#include "transport/VxSocket.h"

#include <mutex>

#include "platform/System.h"
#include "rtl/Exceptions.h"
#include "transport/VxRaise.h"

namespace kr {

TVxTCPClient::TVxTCPClient() : FAbout(u"KR VxSocket framed TCP client - Version 3.1") { CreateSocket(); }

TVxTCPClient::~TVxTCPClient() {
  // The hidden window takes an armed timer with it; the socket goes without notifications.
  Reconnection.Handle.reset();
  auto& socket = C->Platform();
  socket.OnConnect = socket.OnDisconnect = socket.OnRead = nullptr;
  socket.OnError = nullptr;
  socket.Close();
}

bool TVxTCPClient::Connected() const { return C->Platform().Connected(); }

platform::TSocketHandle TVxTCPClient::SocketHandle() const { return C->ID(); }

void TVxTCPClient::CreateSocket() {
  C = std::make_shared<TVxSocket>(platform::CreateClientSocket());
  auto& socket = C->Platform();
  socket.OnConnect = [this] { SocketConnect(); };
  socket.OnDisconnect = [this] { SocketDisconnect(); };
  socket.OnRead = [this] { SocketRead(); };
  socket.OnError = [this](TErrorEvent aEvent, int& aErrorCode) { SocketError(aEvent, aErrorCode); };
}

void TVxTCPClient::Connect() {
  if (Connected()) return;
  StopReconnection();
  DoConnect();
}

void TVxTCPClient::DoConnect() {
  if (FHost.empty()) throw Exception("Host not specified");
  if (FPort == 0) throw Exception("Port not specified");
  // The previous socket goes silently, also when it is still opening a connection.
  auto& previous = C->Platform();
  previous.OnConnect = previous.OnDisconnect = previous.OnRead = nullptr;
  previous.OnError = nullptr;
  previous.Close();
  MonConnectionLost = false;
  {
    // A new connection is a new byte stream: bytes of a frame cut off by an earlier connection must not
    // become the start of this one's.
    std::lock_guard<std::recursive_mutex> lock(Cache.Single);
    Cache.Clear();
  }
  CreateSocket();
  auto& socket = C->Platform();
  socket.SetHost(FHost);
  socket.SetPort(FPort);
  socket.Open();
}

void TVxTCPClient::Disconnect() {
  if (!Connected()) return;
  MonConnectionLost = false;
  auto socket = C;
  socket->Platform().Close();
}

void TVxTCPClient::Send(char16_t Cmd, const std::u16string& A) {
  if (!Connected()) throw Exception("Socket is not connected to send");
  auto socket = C;
  SendFrame(*socket, Cmd, A, false);
}

void TVxTCPClient::EnableKeepAlive(TVxSocket& Socket, std::int32_t Interval) {
  if (Interval < 0) throw ERangeError();
  constexpr std::uint32_t kProbeIntervalMs = 1000;
  if (!platform::SetKeepAliveVals(Socket.ID(), true, static_cast<std::uint32_t>(Interval), kProbeIntervalMs)) {
    Socket.Platform().Close();
    throw ESocketError("Socket: Could not set KeepAlive");
  }
}

void TVxTCPClient::SocketConnect() {
  auto socket = C;  // the notifying connection, kept for the whole notification
  MonConnectionLost = true;
  Reconnection.Challenge = false;
  if (FKeepAlive) EnableKeepAlive(*socket, FKeepAliveInterval);
  vx::Raise(OnConnect, this, *socket);
  std::u16string data;
  vx::Raise(OnLoginRequest, this, *socket, data);
  SendFrame(*socket, vx::kLoginRequest, data, true);
}

void TVxTCPClient::SocketDisconnect() { DoDisconnect(true); }

void TVxTCPClient::SocketRead() {
  auto socket = C;
  ReadFrames(
      this, *socket, OnError,
      [this](TVxSocket& aSocket, char16_t aCmd, const std::u16string& aA) { InternalCommand(aSocket, aCmd, aA); },
      [this](TVxSocket& aSocket, char16_t aCmd, const std::u16string& aA) { DataCommand(aSocket, aCmd, aA); });
}

void TVxTCPClient::InternalCommand(TVxSocket& Socket, char16_t Cmd, const std::u16string& A) {
  // The answer is the application's to judge: the connection stays open either way.
  if (Cmd == vx::kLoginAccepted || Cmd == vx::kLoginRefused) {
    vx::Raise(OnLoginResponse, this, Socket, Cmd == vx::kLoginAccepted, A);
  }
}

void TVxTCPClient::DataCommand(TVxSocket& Socket, char16_t Cmd, const std::u16string& A) {
  vx::Raise(OnRead, this, Socket, Cmd, A);
}

void TVxTCPClient::SocketError(TErrorEvent Event, int& ErrorCode) {
  auto socket = C;
  switch (Event) {
    case eeConnect:
      DoDisconnect(false);
      break;
    case eeDisconnect:
      socket->Platform().Close();  // its disconnect notification reports the loss
      break;
    case eeLookup:
      // The socket closes itself after a failed lookup; that close must not report a second disconnect.
      socket->Platform().OnDisconnect = nullptr;
      DoDisconnect(false);
      break;
    default:
      break;
  }
  if (OnError) {
    vx::Raise(OnError, this, *socket, Event, ErrorCode, platform::ErrorText(ErrorCode));
    ErrorCode = 0;
  }
}

void TVxTCPClient::DoDisconnect(bool WasConnected) {
  auto socket = C;
  vx::Raise(OnDisconnect, this, *socket, WasConnected);
  if (MonConnectionLost) vx::Raise(OnConnectionLost, this, *socket);
  StartOrContinueReconnection();
}

}  // namespace kr
