// A scripted stand-in for the platform's client socket: tests decide when a connect succeeds or fails, what
// arrives, and when the peer goes, and read back every byte sent. Notifications the script raises behave as the
// loop delivers them: their exceptions are discarded (and counted).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ClientSocket.h"

namespace kr::test {

class TScriptedSocket;

// Installs itself as the socket factory for its lifetime and keeps every socket it made.
class TScriptedNetwork {
 public:
  TScriptedNetwork();
  ~TScriptedNetwork();

  std::size_t Count() const { return FSockets.size(); }
  TScriptedSocket& Socket(std::size_t aIndex) const { return *FSockets.at(aIndex); }
  TScriptedSocket& Last() const { return *FSockets.back(); }

  // The handle that new sockets report once connected (-1: none, which makes keep-alive fail).
  platform::TSocketHandle NextHandle = 1000;
  std::size_t DiscardedExceptions = 0;

 private:
  friend class TScriptedSocket;
  std::vector<std::shared_ptr<TScriptedSocket>> FSockets;
};

class TScriptedSocket {
 public:
  enum class TPhase { Created, Opening, Open, Closed };

  TScriptedSocket(TScriptedNetwork& aNetwork, platform::TSocketHandle aHandle) : FNetwork(aNetwork), FHandle(aHandle) {}

  // The script.
  void AcceptConnect();
  void FailConnect(int aErrorCode);
  void FailLookup(int aErrorCode);
  void Deliver(const std::vector<std::uint8_t>& aBytes);
  void PeerClose();
  void FailWithError(platform::TErrorEvent aEvent, int aErrorCode);
  // From now on a send fails with aErrorCode (0: sends succeed).
  void FailSends(int aErrorCode) { FSendError = aErrorCode; }

  // What the component did with it.
  TPhase Phase() const { return FPhase; }
  bool Destroyed() const { return FDestroyed; }
  bool Attached() const { return FSocket != nullptr; }
  const std::u16string& Host() const { return FHost; }
  std::uint16_t Port() const { return FPort; }
  const std::vector<std::uint8_t>& Sent() const { return FSent; }
  std::size_t Pending() const { return FInbox.size() - FInboxRead; }
  // The last error code a handler left in place.
  int LastErrorCodeLeft() const { return FLastCodeLeft; }

 private:
  friend class TScriptedClientSocket;
  template <class F>
  void Notify(F&& aNotification);
  int RaiseError(platform::TErrorEvent aEvent, int aErrorCode);
  void Close();

  TScriptedNetwork& FNetwork;
  platform::TClientSocket* FSocket = nullptr;  // the object the component holds, while it exists
  platform::TSocketHandle FHandle;
  TPhase FPhase = TPhase::Created;
  bool FDestroyed = false;
  std::u16string FHost;
  std::uint16_t FPort = 0;
  std::vector<std::uint8_t> FSent;
  std::vector<std::uint8_t> FInbox;
  std::size_t FInboxRead = 0;
  int FSendError = 0;
  int FLastCodeLeft = 0;
};

}  // namespace kr::test
