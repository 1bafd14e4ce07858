#include "client/uDirectoryIndex.h"

namespace kr {

void TDirectoryIndex::Add(TMsgClientInfo& aEntry) {
  (aEntry.ServiceID.empty() ? FClients : FServices).push_back(&aEntry);
}

void TDirectoryIndex::Sync(const TMsgClientInfoList& aUsers) {
  const std::size_t held = FClients.size() + FServices.size();
  if (FPending == TChange::Appended && aUsers.size() == held + 1) {
    Add(*aUsers.back());
  } else if (FPending != TChange::None || aUsers.size() != held) {
    FClients.clear();
    FServices.clear();
    for (const auto& entry : aUsers) Add(*entry);
  }
  FPending = TChange::None;
}

}  // namespace kr
