// The directory divided in two, clients (empty ServiceID) and services, each as an index by position, so
// that reading the i-th entry of a division does not walk the directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "socketclient/uMsgClientInfo.h"

namespace kr {

class TDirectoryIndex {
 public:
  // How the directory changed since the index was last brought up to date.
  enum class TChange { None, Appended, Any };

  // Notes a change that is about to happen.
  void Expect(TChange aChange) { FPending = aChange == TChange::Any || FPending == TChange::Any ? TChange::Any : aChange; }

  // Brings the index up to date with aUsers: one entry appended costs O(1), anything else a rebuild. A
  // directory whose size differs from what the index holds is rebuilt whatever was noted.
  void Sync(const TMsgClientInfoList& aUsers);

  const std::vector<TMsgClientInfo*>& Clients() const { return FClients; }
  const std::vector<TMsgClientInfo*>& Services() const { return FServices; }

 private:
  void Add(TMsgClientInfo& aEntry);

  std::vector<TMsgClientInfo*> FClients;
  std::vector<TMsgClientInfo*> FServices;
  TChange FPending = TChange::None;
};

}  // namespace kr
