#include "intf/uKR_MsgClientIntf.h"

namespace kr {

TKR_MsgPing::TKR_MsgPing(TKR_MsgHeader aHeader) : TKR_MsgBase(std::move(aHeader)) { FData.Text = FHeader.Body; }

TKR_MsgDBLogin::TKR_MsgDBLogin(IKR_MsgClient& aClient, TKR_MsgHeader aHeader) : TKR_MsgBase(std::move(aHeader)) {
  TConstructionRef hold(*this);  // the client references us while it decodes
  FData = aClient.GetDBLoginData(this);
}

TKR_MsgAppUpdate::TKR_MsgAppUpdate(IKR_MsgClient& aClient, TKR_MsgHeader aHeader)
    : TKR_MsgBase(std::move(aHeader)) {
  TConstructionRef hold(*this);
  FData = aClient.GetAppUpdateData(this);
}

void CreateMsg(IKR_MsgClient& aClient, const std::u16string& aText, TIntfPtr<IKR_Msg>& aMsg) {
  TKR_MsgHeader header;
  switch (aClient.ParseMsgHeader(aText, header)) {
    case mkOther:
      aMsg = MakeIntf<TKR_Msg, IKR_Msg>(std::move(header));
      break;
    case mkPing:
      aMsg = MakeIntf<TKR_MsgPing, IKR_Msg>(std::move(header));
      break;
    case mkDBLogin:
      aMsg = MakeIntf<TKR_MsgDBLogin, IKR_Msg>(aClient, std::move(header));
      break;
    case mkAppUpdate:
      aMsg = MakeIntf<TKR_MsgAppUpdate, IKR_Msg>(aClient, std::move(header));
      break;
    default:  // a code this unit does not know builds nothing
      break;
  }
}

}  // namespace kr
