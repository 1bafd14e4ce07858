// The reference broker: keeps the directory of logged-in clients and its own services, tells every client
// who joins and leaves, and routes envelopes: by ToServiceID to the built-in services, by ToClientIDs to
// clients. Runs on the broker peer's server thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "socketclient/uMsgClientInfo.h"
#include "socketclient/uSocketMsg.h"
#include "tools/krbroker/BrokerPeer.h"
#include "tools/krbroker/LoginStore.h"
#include "tools/krbroker/UpdateStore.h"

namespace kr::broker {

inline constexpr char16_t kPingService[] = u"KR_BROKER";
inline constexpr char16_t kLoginService[] = u"KR_LOGIN";
inline constexpr char16_t kUpdateService[] = u"KR_UPDATE";

// A login whose entry has this field with this value is refused (field names as in the entry text).
struct TRefuseRule {
  std::u16string Field;
  std::u16string Value;
};

struct TBrokerConfig {
  std::string Address = "127.0.0.1";
  std::size_t MaxFrameSize = 64u << 20;
  std::size_t MaxFrameSizeBeforeLogin = 64u << 10;  // a connection that has not logged in sends little
  std::size_t MaxQueuedBytes = 64u << 20;           // a client that does not read its messages is dropped
  std::size_t MaxConnections = 1000;
  std::vector<TRefuseRule> Refuse;
  TLoginStore Logins;
  TUpdateStore Updates;
  // Receives one line per event, without time stamp. Never given a password.
  std::function<void(const std::string& aLine)> Log;
};

class TBroker {
 public:
  explicit TBroker(TBrokerConfig aConfig);
  ~TBroker();

  // Listens on aPort (0: an ephemeral one); returns the port.
  std::uint16_t Start(std::uint16_t aPort);
  void Stop();

  // The directory's entries (services first, then clients in order of login), read on any thread.
  std::vector<TMsgClientInfo> Directory() const;

 private:
  struct TSession {
    bool LoggedIn = false;
    std::uint64_t LoginOrder = 0;
    TMsgClientInfo Entry;
  };

  void Command(const TPeerFrame& aFrame);
  void Login(std::size_t aConnection, const std::u16string& aData);
  void Message(std::size_t aConnection, const std::u16string& aA);
  void Serve(std::size_t aConnection, const TSocketMsg& aRequest);
  void Closed(std::size_t aConnection, const std::string& aReason);
  std::u16string DirectoryText() const;
  void Broadcast(char16_t aCmd, const std::u16string& aA, std::size_t aExcept);
  void Log(const std::string& aLine) const;

  TBrokerConfig FConfig;
  std::vector<TMsgClientInfo> FServices;
  mutable std::mutex FLock;  // the sessions, for Directory() from other threads
  std::map<std::size_t, TSession> FSessions;  // by connection
  std::uint64_t FLogins = 0;                  // counts logins: the directory lists clients in login order
  std::unique_ptr<TBrokerPeer> FPeer;
};

}  // namespace kr::broker
