// The connection object and the frame functions that work on it.
#include "transport/VxSocket.h"

#include "rtl/Exceptions.h"
#include "transport/VxRaise.h"

namespace kr {

bool TVxSocket::Auth() const { throw Exception("Only clients stored on server contains this property"); }

void TVxSocket::Send(char16_t Cmd, const std::u16string& A) { SendFrame(*this, Cmd, A, false); }

void SendFrame(TVxSocket& Socket, char16_t Cmd, const std::u16string& A, bool Internal) {
  // The socket layer owns the frame from here on and sends it whole, behind any frame still queued.
  Socket.Platform().SendStream(BuildFrame(Cmd, A, Internal));
}

namespace {
class TSocketSource final : public TVxByteSource {
 public:
  explicit TSocketSource(platform::TClientSocket& aSocket) : FSocket(aSocket) {}
  std::size_t Pending() override { return FSocket.ReceiveLength(); }
  std::size_t Read(std::uint8_t* aBuffer, std::size_t aCount) override { return FSocket.ReceiveBuf(aBuffer, aCount); }

 private:
  platform::TClientSocket& FSocket;
};
}  // namespace

void ReadFrames(TVxTCPClient* Owner, TVxSocket& Socket, const TVxSocketErrorEvent& OnError,
                const TVxSocketCommandReceiver& OnInternal, const TVxSocketCommandReceiver& OnData) {
  if (!Owner) throw Exception("Socket: Unknown class to get cache");
  TSocketSource source(Socket.Platform());
  ReceiveFrames(
      Owner->Cache, source, Owner->FMaxFrameSize,
      [&](const std::u16string& aErrorMsg) { vx::Raise(OnError, Owner, Socket, eeReceive, -1, aErrorMsg); },
      [&](char16_t aCmd, const std::u16string& aA) { vx::Raise(OnInternal, Socket, aCmd, aA); },
      [&](char16_t aCmd, const std::u16string& aA) { vx::Raise(OnData, Socket, aCmd, aA); });
}

}  // namespace kr
