// The asynchronous client socket. One object is one connection attempt and, once it stands, the connection:
// it resolves its host, connects, and turns everything the connection does into notifications that run on
// the thread that opened it (platform/MessageLoop.h).
//
// Notification contract:
// - OnConnect: the connection is established; Connected() is already true.
// - OnDisconnect: an open connection closes, from either side or by a local Close(); once per connection. It
//   is raised before the handle is released, so Connected() is still true while it runs. A local Close() raises it inside the call,
//   and its exceptions reach the caller of Close(). After a failed name lookup the socket closes itself, which
//   raises OnDisconnect like a local close (a handler that does not want it detaches first).
// - OnRead: bytes are pending. It is raised again while bytes stay pending.
// - OnError(kind, code): kind says what failed, code is the system's error code (ErrorText gives its text).
//   A handler that leaves the code non-zero makes the socket raise an ESocketError of its own afterwards.
//   Connect and lookup failures end the attempt: the socket is then closed without a further notification
//   (apart from the lookup case above). A read failure of an open connection is reported as eeDisconnect
//   and leaves the connection to the handler. A send failure is reported as eeSend; the socket then closes
//   the connection (OnDisconnect) and the sending call ends with EAbort.
// Notifications stop for good when the object is destroyed, also from inside one of its own notifications.
// Exceptions that leave a notification delivered by the loop are discarded there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kr::platform {

// What failed, in the socket layer's order of kinds.
enum TErrorEvent : int { eeGeneral = 0, eeSend, eeReceive, eeConnect, eeDisconnect, eeAccept, eeLookup };

using TSocketHandle = std::intptr_t;
inline constexpr TSocketHandle InvalidSocketHandle = -1;

class TClientSocket {
 public:
  using TNotify = std::function<void()>;
  using TErrorNotify = std::function<void(TErrorEvent aEvent, int& aErrorCode)>;

  virtual ~TClientSocket() = default;  // abandons the connection without notifications

  TNotify OnConnect;
  TNotify OnDisconnect;
  TNotify OnRead;
  TErrorNotify OnError;

  virtual void SetHost(const std::u16string& aHost) = 0;
  virtual void SetPort(std::uint16_t aPort) = 0;

  // Starts the name lookup and the connect; returns at once, the outcome arrives as notifications.
  virtual void Open() = 0;
  // Closes the connection, raising OnDisconnect inside the call when it is open (once: a Close from inside
  // OnDisconnect raises nothing more), or ends an attempt under way without a notification.
  virtual void Close() = 0;

  virtual bool Connected() const = 0;
  // The system's handle of the connection, InvalidSocketHandle when there is none.
  virtual TSocketHandle Handle() const = 0;

  // Bytes that can be read now without waiting.
  virtual std::size_t ReceiveLength() = 0;
  // Reads up to aCount bytes into aBuffer without waiting; returns the number read.
  virtual std::size_t ReceiveBuf(std::uint8_t* aBuffer, std::size_t aCount) = 0;
  // Takes the buffer and transmits all of it, in order behind what was handed over before: what cannot be
  // written now is queued and written as the socket becomes writable. Returns false (and drops the buffer)
  // when there is no open connection.
  virtual bool SendStream(std::vector<std::uint8_t> aBuffer) = 0;
};

// A new socket of the platform's back end, or of the factory that tests installed.
std::unique_ptr<TClientSocket> CreateClientSocket();

// Replaces the back end's sockets with the factory's (for tests); an empty factory restores the back end.
using TClientSocketFactory = std::function<std::unique_ptr<TClientSocket>()>;
void SetClientSocketFactory(TClientSocketFactory aFactory);

// Switches TCP keep-alive on or off for aHandle: aIdleMs of idleness before the first probe, aIntervalMs
// between unanswered probes. Returns false when the system refuses. POSIX counts whole seconds: the times are
// rounded up, to at least 1 and at most 32767 seconds.
bool SetKeepAliveVals(TSocketHandle aHandle, bool aOn, std::uint32_t aIdleMs, std::uint32_t aIntervalMs);

}  // namespace kr::platform
