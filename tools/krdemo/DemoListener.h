// The demo's one listener object: all five listener interfaces, each handing on to the host.
#pragma once

#include "intf/uKR_MsgClientIntf.h"
#include "tools/krdemo/DemoHost.h"

namespace kr::demo {

class TDemoListener final
    : public TInterfacedObject<IKR_MsgStatusListener, IKR_MsgTextListener, IKR_MsgPingListener,
                               IKR_MsgDBLoginListener, IKR_MsgAppUpdateListener> {
 public:
  explicit TDemoListener(TDemoHost& aHost) : FHost(aHost) {}
  void StatusChanged() override { FHost.StatusChanged(); }
  void MsgReceived(const std::u16string& aText) override { FHost.MessageText(aText); }
  void PingReceived(IKR_MsgPing* aMsg) override { FHost.Ping(*aMsg); }
  void DBLoginReceived(IKR_MsgDBLogin* aMsg) override { FHost.DBLogin(*aMsg); }
  void AppUpdateReceived(IKR_MsgAppUpdate* aMsg) override { FHost.AppUpdate(*aMsg); }

 private:
  TDemoHost& FHost;
};

}  // namespace kr::demo
