// The process's message client: the socket client with the host's listeners, the configuration file, the
// inbound dispatch, the requests and the directory reads behind IKR_MsgClient.
//
// Threads: everything runs on the thread that drives the transport; nothing is locked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/uDirectoryIndex.h"
#include "intf/uKR_MsgClientIntf.h"
#include "socketclient/uSocketClient.h"
#include "socketclient/uSocketMsg.h"

namespace kr {

class TKR_MsgClient final : public TSocketClient, public IKR_MsgClient {
 public:
  // Builds the socket client, wires the handlers and reads the configuration file: aConfigPath, or when
  // empty the file beside the module that holds this code. Opens no connection. Throws the configuration
  // file's errors.
  explicit TKR_MsgClient(const std::u16string& aConfigPath = {});
  // Releases the listeners, then closes the socket without events.
  ~TKR_MsgClient();

  // IInterface: answers IKR_MsgClient and IInterface; not reference counted.
  HRESULT QueryInterface(const TGUID& aIID, void** aObj) override;
  std::int32_t AddRef() override { return -1; }
  std::int32_t Release() override { return -1; }

  // IKR_MsgClient
  void AddListener(IInterface* aListener) override;
  void RemoveListener(IInterface* aListener) override;
  void SendPing(const std::u16string& aSenderID) override;
  void SendLoginRequest(const std::u16string& aSenderID) override;
  void SendUpdateRequest(const std::u16string& aBody, const std::u16string& aSenderID) override;
  const TMsgClientInfo* GetClient(std::int32_t aIndex) override;
  std::int32_t GetClientCount() override;
  const TMsgClientInfo* GetService(std::int32_t aIndex) override;
  std::int32_t GetServiceCount() override;
  TKR_MsgKind ParseMsgHeader(const std::u16string& aText, TKR_MsgHeader& aHeader) override;
  TKR_MsgDBLoginData GetDBLoginData(IKR_MsgDBLogin* aMsg) override;
  TKR_MsgAppUpdateData GetAppUpdateData(IKR_MsgAppUpdate* aMsg) override;

  // Handlers of the socket client's OnUpdateStatus and OnData.
  void DoUpdateStatus(void* Sender);
  void DoData(const std::u16string& aCmd, const std::u16string& aData);

  // The file LoadConfig reads.
  const std::u16string& ConfigPath() const { return FConfigPath; }

 private:
  void LoadConfig();
  // The machine's SMBIOS system serial number, read anew from the firmware table (empty text when the table
  // has none); widened through the ANSI code page. Errors of reading the table pass to the caller.
  std::u16string GetSystemSerialNumber();
  // A new request envelope: this client as sender, aServiceID addressed, stamped aStamp.
  TSocketMsg NewRequest(const std::u16string& aServiceID, const std::u16string& aStamp, const std::u16string& aSenderID);
  const TDirectoryIndex& Index();

  std::vector<TIntfPtr<IInterface>> FListeners;
  TDirectoryIndex FIndex;
  std::u16string FConfigPath;
};

}  // namespace kr
