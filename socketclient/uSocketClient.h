// The socket client: the framed TCP client with this process's identity on the broker. It answers the login
// request with its own directory entry, keeps the broker's directory from the commands "C", "D" and "L",
// passes every other data command on through OnData, and turns every transport event into a status line.
//
// Threads: as TVxTCPClient; everything here runs on the thread that drives the transport, without locks.
#pragma once

#include <functional>
#include <string>

#include "socketclient/uMsgClientInfo.h"
#include "transport/VxSocket.h"

namespace kr {

class TSocketClient : public TVxTCPClient {
 public:
  using TOnLogClient = std::function<void(const std::u16string& aMsg)>;
  // Sender is always null: the handler reads IsConnected and Users itself.
  using TNotifyEvent = std::function<void(void* Sender)>;
  // aCmd is the command character as a one-character text; aData the argument, unchanged.
  using TOnData = std::function<void(const std::u16string& aCmd, const std::u16string& aData)>;

  // A new identity (ClientGUID) and the transport defaults: AutoReconnect on, KeepAlive off, Host
  // "localhost", Port 777. Throws EOSError when the system can make no GUID.
  TSocketClient();
  // Frees the directory; then the transport closes its socket without raising any event.
  ~TSocketClient();

  const std::u16string& ClientGUID() const { return FClientGUID; }
  void SetClientGUID(const std::u16string& aValue) { FClientGUID = aValue; }
  const std::u16string& ClientServiceID() const { return FClientServiceID; }
  void SetClientServiceID(const std::u16string& aValue) { FClientServiceID = aValue; }
  const std::u16string& ClientUserName() const { return FClientUserName; }
  void SetClientUserName(const std::u16string& aValue) { FClientUserName = aValue; }
  const std::u16string& ClientName() const { return FClientName; }
  void SetClientName(const std::u16string& aValue) { FClientName = aValue; }
  const std::u16string& ClientHost() const { return FClientHost; }
  void SetClientHost(const std::u16string& aValue) { FClientHost = aValue; }
  const std::u16string& ClientApp() const { return FClientApp; }
  void SetClientApp(const std::u16string& aValue) { FClientApp = aValue; }

  // The directory, in order of arrival. Entries are freed when a "D" or "L", a disconnect or a loss
  // removes them; a reference to one is valid until then.
  const TMsgClientInfoList& Users() const { return FUsers; }
  TMsgClientInfoList& Users() { return FUsers; }

  // True from the transport's connect event until its next disconnect event (before and through login).
  bool IsConnected() const { return FIsConnected; }
  void SetIsConnected(bool aValue) { FIsConnected = aValue; }

  // "Connecting...", then Connect; its exceptions ("Host not specified", ...) reach the caller.
  void Start();
  // "Disconnecting...", then Disconnect; OnDisconnect's lines run before it returns.
  void Stop();

  // The login data: this process's directory entry text.
  std::u16string LoginData() const;

  TOnLogClient OnLogClient;
  TNotifyEvent OnUpdateStatus;
  TOnData OnData;

 private:
  void SocketConnect(TVxSocket& Socket);
  void SocketLoginRequest(TVxSocket& Socket, std::u16string& Data);
  void SocketLoginResponse(TVxSocket& Socket, bool Accepted, const std::u16string& Data);
  void SocketRead(TVxSocket& Socket, char16_t Cmd, const std::u16string& A);
  void SocketDisconnect(TVxSocket& Socket, bool WasConnected);
  void SocketConnectionLost(TVxSocket& Socket);
  void SocketError(TVxSocket& Socket, TErrorEvent Event, std::int32_t ErrorCode, const std::u16string& ErrorMsg);
  void SocketReconnect(TVxSocket& Socket, std::int32_t Attempt, bool& Cancel);

  void LogClient(const std::u16string& aMsg);
  void UpdateStatus();
  void HandleCommand(char16_t Cmd, const std::u16string& A);
  void AddClient(std::u16string_view A);
  void RemoveClient(std::u16string_view A);

  std::u16string FClientGUID;
  std::u16string FClientServiceID;
  std::u16string FClientUserName;
  std::u16string FClientName;
  std::u16string FClientHost;
  std::u16string FClientApp;
  TMsgClientInfoList FUsers;
  bool FIsConnected = false;
};

}  // namespace kr
