// Client socket on WSAAsyncSelect: the name lookup runs on the system's thread pool (GetAddrInfoExW) and
// reports to the socket's hidden window; connect, read, write and close readiness arrive there as
// WSAAsyncSelect messages. Each Open makes a new window, so that messages still queued for an earlier
// connection go with the old one.
#include "platform/ClientSocket.h"
#include "platform/ClientSocketState.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <deque>

#include "platform/win32/MessageWindow.h"
#include "platform/win32/Winsock.h"
#include "rtl/Exceptions.h"

namespace kr::platform {

namespace {

using win32::TMessageTarget;

constexpr UINT kSocketMessage = WM_APP + 1;     // WSAAsyncSelect: wParam the socket, lParam event and error
constexpr UINT kLookupMessage = WM_APP + 2;     // the name lookup has ended
constexpr UINT kReadCheckMessage = WM_APP + 3;  // bytes may still be pending after a read notification

// One name lookup. The thread pool holds it until the lookup ends, also when the socket has gone by then:
// the result is then dropped unseen.
struct TLookup {
  static constexpr int kPending = -1;
  ADDRINFOEXW* Result = nullptr;
  std::atomic<HWND> Window{nullptr};  // where to report; cleared when the socket no longer waits
  std::atomic<int> Error{kPending};
  ~TLookup() {
    if (Result) FreeAddrInfoExW(Result);
  }
};

struct TLookupOperation : OVERLAPPED {
  std::shared_ptr<TLookup> Lookup;
};

void FinishLookup(TLookupOperation* aOperation, int aError) {
  aOperation->Lookup->Error.store(aError, std::memory_order_release);
  if (HWND window = aOperation->Lookup->Window.load(std::memory_order_acquire)) {
    PostMessageW(window, kLookupMessage, 0, 0);
  }
  delete aOperation;
}

void CALLBACK LookupDone(DWORD aError, DWORD, LPWSAOVERLAPPED aOverlapped) {
  FinishLookup(static_cast<TLookupOperation*>(aOverlapped), static_cast<int>(aError));
}

class TWin32ClientSocket;

struct TSocketState final : TMessageTarget, TClientSocketState<TSocketState>, std::enable_shared_from_this<TSocketState> {

  explicit TSocketState(TClientSocket* aOwner) : TClientSocketState(aOwner) {}

  HWND Window = nullptr;
  std::u16string Host;
  std::uint16_t Port = 0;
  std::shared_ptr<TLookup> Lookup;
  const ADDRINFOEXW* NextAddress = nullptr;  // in Lookup's result: what to try after a refused connect
  SOCKET Socket = INVALID_SOCKET;
  std::deque<std::vector<std::uint8_t>> SendQueue;  // front is partly sent from SendOffset on
  std::size_t SendOffset = 0;
  bool WaitingToWrite = false;   // send would block: FD_WRITE resumes the queue
  bool ReadCheckPosted = false;
  bool PeerClosed = false;       // FD_CLOSE came; the close follows once nothing is pending
  int CloseError = 0;

  std::size_t Pending() const {
    u_long pending = 0;
    if (Socket == INVALID_SOCKET || ioctlsocket(Socket, FIONREAD, &pending) != 0) return 0;
    return pending;
  }

  void Open();
  void Abandon();
  bool SendStream(std::vector<std::uint8_t>&& aBuffer);

  void OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) override;

  // Gives up the handle, the lookup and the queue.
  void Release();

 private:
  void OnLookupDone();
  void ConnectNext(int aLastError);
  void OnConnectDone(int aError);
  void OnReadable();
  void FinishPeerClose();
  void PostReadCheck();
  // Writes as much of the queue as the socket takes now; returns the error code of a failure, 0 otherwise.
  int Flush();
};

class TWin32ClientSocket final : public TClientSocket {
 public:
  TWin32ClientSocket() : FState(std::make_shared<TSocketState>(this)) {}
  ~TWin32ClientSocket() override { FState->Abandon(); }

  void SetHost(const std::u16string& aHost) override { FState->Host = aHost; }
  void SetPort(std::uint16_t aPort) override { FState->Port = aPort; }
  void Open() override { FState->Open(); }
  void Close() override { FState->Close(); }
  bool Connected() const override { return FState->Phase == TSocketState::TPhase::Open; }
  TSocketHandle Handle() const override {
    return FState->Socket != INVALID_SOCKET ? static_cast<TSocketHandle>(FState->Socket) : InvalidSocketHandle;
  }
  std::size_t ReceiveLength() override { return Connected() ? FState->Pending() : 0; }
  std::size_t ReceiveBuf(std::uint8_t* aBuffer, std::size_t aCount) override {
    if (!Connected() || aCount == 0) return 0;
    const int n = ::recv(FState->Socket, reinterpret_cast<char*>(aBuffer), static_cast<int>(std::min<std::size_t>(aCount, INT_MAX)), 0);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  bool SendStream(std::vector<std::uint8_t> aBuffer) override { return FState->SendStream(std::move(aBuffer)); }

 private:
  std::shared_ptr<TSocketState> FState;
};


void TSocketState::OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) {
  try {
    switch (aMessage) {
      case kLookupMessage:
        OnLookupDone();
        break;
      case kSocketMessage:
        if (static_cast<SOCKET>(aWParam) != Socket || !Alive()) break;
        switch (WSAGETSELECTEVENT(aLParam)) {
          case FD_CONNECT:
            OnConnectDone(WSAGETSELECTERROR(aLParam));
            break;
          case FD_READ:
            if (IsOpen()) OnReadable();
            break;
          case FD_WRITE:
            if (!IsOpen()) break;
            WaitingToWrite = false;
            if (const int error = Flush()) SendFailed(error);
            break;
          case FD_CLOSE:
            if (!IsOpen()) break;
            PeerClosed = true;
            CloseError = WSAGETSELECTERROR(aLParam);
            OnReadable();  // what is still pending is read first
            break;
          default:
            break;
        }
        break;
      case kReadCheckMessage:
        ReadCheckPosted = false;
        if (IsOpen()) OnReadable();
        break;
      default:
        break;
    }
  } catch (...) {
    // The socket layer swallows what its notification handlers raise; nothing above may see it.
  }
}

void TSocketState::Open() {
  if (Phase != TPhase::Idle && Phase != TPhase::Closed) return;
  win32::StartWinsock();
  win32::DestroyMessageWindow(Window);
  Window = win32::CreateMessageWindow(weak_from_this());
  if (!Window) {
    const int error = static_cast<int>(GetLastError());
    throw ESocketError("Asynchronous socket error " + std::to_string(error));
  }
  Phase = TPhase::LookingUp;
  PeerClosed = false;
  CloseError = 0;
  Lookup = std::make_shared<TLookup>();
  Lookup->Window.store(Window, std::memory_order_release);
  auto* operation = new TLookupOperation{};
  operation->Lookup = Lookup;
  ADDRINFOEXW hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  const std::wstring host = win32::ToWide(Host);
  const std::wstring port = std::to_wstring(Port);
  const int result = GetAddrInfoExW(host.c_str(), port.c_str(), NS_ALL, nullptr, &hints, &Lookup->Result, nullptr,
                                    operation, reinterpret_cast<LPLOOKUPSERVICE_COMPLETION_ROUTINE>(&LookupDone),
                                    nullptr);
  // Anything but "pending" has ended at once, and then no completion routine runs.
  if (result != WSA_IO_PENDING) FinishLookup(operation, result);
}

void TSocketState::OnLookupDone() {
  if (!Alive() || Phase != TPhase::LookingUp || !Lookup) return;
  const int error = Lookup->Error.load(std::memory_order_acquire);
  if (error == TLookup::kPending) return;
  if (error != 0 || !Lookup->Result) {
    // The failed attempt closes itself, with its disconnect notification.
    const int code = NotifyErrorThenClose(eeLookup, error != 0 ? error : WSAHOST_NOT_FOUND);
    if (code != 0) RaiseSocketError(code);
    return;
  }
  Phase = TPhase::Connecting;
  NextAddress = Lookup->Result;
  ConnectNext(0);
}

// Tries the addresses in the lookup's order; the last failure ends the attempt.
void TSocketState::ConnectNext(int aLastError) {
  while (NextAddress) {
    const ADDRINFOEXW* address = NextAddress;
    // MinGW declares ai_next with a misspelt, incomplete struct tag.
    NextAddress = reinterpret_cast<const ADDRINFOEXW*>(address->ai_next);
    const SOCKET s = ::socket(address->ai_family, address->ai_socktype, address->ai_protocol);
    if (s == INVALID_SOCKET) {
      aLastError = WSAGetLastError();
      continue;
    }
    // Also makes the socket non-blocking.
    if (WSAAsyncSelect(s, Window, kSocketMessage, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) != 0) {
      aLastError = WSAGetLastError();
      closesocket(s);
      continue;
    }
    Socket = s;
    if (::connect(s, address->ai_addr, static_cast<int>(address->ai_addrlen)) == 0) {
      PostMessageW(Window, kSocketMessage, static_cast<WPARAM>(s), WSAMAKESELECTREPLY(FD_CONNECT, 0));
      return;
    }
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) return;  // FD_CONNECT tells the outcome
    closesocket(s);
    Socket = INVALID_SOCKET;
    aLastError = error;
  }
  Release();  // the attempt is over; no disconnect notification for a connection that never stood
  const int code = NotifyError(eeConnect, aLastError != 0 ? aLastError : WSAECONNREFUSED);
  if (code != 0) RaiseSocketError(code);
}

void TSocketState::OnConnectDone(int aError) {
  if (Phase != TPhase::Connecting) return;
  if (aError != 0) {
    closesocket(Socket);
    Socket = INVALID_SOCKET;
    ConnectNext(aError);
    return;
  }
  Phase = TPhase::Open;
  NextAddress = nullptr;
  Lookup.reset();
  Notify(&TClientSocket::OnConnect);
}

void TSocketState::OnReadable() {
  auto keep = shared_from_this();
  if (Pending() > 0) {
    try {
      Notify(&TClientSocket::OnRead);
    } catch (...) {
      // The handler's error is discarded at delivery; what is still pending, and a close of the peer, for
      // which no further message comes, must be seen all the same.
      if (IsOpen() && (PeerClosed || Pending() > 0)) PostReadCheck();
      throw;
    }
    if (!IsOpen()) return;
    if (Pending() > 0) {
      PostReadCheck();  // raised again while bytes stay pending, read or not
      return;
    }
  }
  if (PeerClosed) FinishPeerClose();
}

void TSocketState::PostReadCheck() {
  if (!ReadCheckPosted && PostMessageW(Window, kReadCheckMessage, 0, 0)) ReadCheckPosted = true;
}

void TSocketState::FinishPeerClose() {
  if (CloseError == 0) {
    CloseWithNotification();
    return;
  }
  // No further message comes for this connection: a handler that kept it open gets the disconnect now.
  const int code = NotifyErrorThenClose(eeDisconnect, CloseError);
  if (code != 0) RaiseSocketError(code);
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
    const int chunk = static_cast<int>(std::min<std::size_t>(front.size() - SendOffset, INT_MAX));
    const int n = ::send(Socket, reinterpret_cast<const char*>(front.data() + SendOffset), chunk, 0);
    if (n == SOCKET_ERROR) {
      const int error = WSAGetLastError();
      if (error != WSAEWOULDBLOCK) return error;
      WaitingToWrite = true;
      return 0;
    }
    SendOffset += static_cast<std::size_t>(n);
    if (SendOffset == front.size()) {
      SendQueue.pop_front();
      SendOffset = 0;
    }
  }
  return 0;
}

void TSocketState::Release() {
  NextAddress = nullptr;
  if (Lookup) {
    Lookup->Window.store(nullptr, std::memory_order_release);
    Lookup.reset();
  }
  if (Socket != INVALID_SOCKET) {
    closesocket(Socket);
    Socket = INVALID_SOCKET;
  }
  SendQueue.clear();
  SendOffset = 0;
  WaitingToWrite = false;
  ReadCheckPosted = false;
  PeerClosed = false;
  Released();
}

void TSocketState::Abandon() {
  Owner = nullptr;
  Release();
  win32::DestroyMessageWindow(Window);
  Window = nullptr;
}

}  // namespace

std::unique_ptr<TClientSocket> CreateBackEndClientSocket() { return std::make_unique<TWin32ClientSocket>(); }

}  // namespace kr::platform
