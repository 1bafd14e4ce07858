// The library's entry: the singleton client, created by the first KR_MsgClientIntf call and freed when the
// library is unloaded.
#include <memory>

#include "client/uKR_MsgClient.h"

namespace {

// Freed with the library's static objects: the listeners are released, then the socket is closed without
// events.
std::unique_ptr<kr::TKR_MsgClient> GClient;

}  // namespace

extern "C" void KR_MsgClientIntf(kr::IKR_MsgClient** aIntf) {
  // A failed construction leaves GClient null, so the next call tries again and re-reads the file.
  if (!GClient) GClient = std::make_unique<kr::TKR_MsgClient>();
  kr::IKR_MsgClient* const old = *aIntf;
  *aIntf = GClient.get();
  GClient->AddRef();
  if (old) old->Release();
}
