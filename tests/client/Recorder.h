// A host listener for the tests: it implements all five listener interfaces, answers for those it is told
// to, and writes every call down as a line ("status", "text <Body>", "ping <Text>", "login <db>|<user>|<pw>",
// "update <FileStream>"). OnCall runs after each line, so a test can add, remove or throw from a callback.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "intf/uKR_MsgClientIntf.h"
#include "rtl/Utf.h"

namespace kr::test {

enum TListens : unsigned {
  lsStatus = 1,
  lsText = 2,
  lsPing = 4,
  lsLogin = 8,
  lsUpdate = 16,
  lsAll = 31,
};

class TRecorder final : public TInterfacedObject<IKR_MsgStatusListener, IKR_MsgTextListener, IKR_MsgPingListener,
                                                 IKR_MsgDBLoginListener, IKR_MsgAppUpdateListener> {
 public:
  explicit TRecorder(std::string aName, unsigned aListens) : Name(std::move(aName)), Listens(aListens) {}
  ~TRecorder() override {
    if (Freed) *Freed = true;
  }

  HRESULT QueryInterface(const TGUID& aIID, void** aObj) override {
    const bool refused = (aIID == IKR_MsgStatusListener::IID && !(Listens & lsStatus)) ||
                         (aIID == IKR_MsgTextListener::IID && !(Listens & lsText)) ||
                         (aIID == IKR_MsgPingListener::IID && !(Listens & lsPing)) ||
                         (aIID == IKR_MsgDBLoginListener::IID && !(Listens & lsLogin)) ||
                         (aIID == IKR_MsgAppUpdateListener::IID && !(Listens & lsUpdate));
    if (refused) {
      *aObj = nullptr;
      return E_NOINTERFACE;
    }
    return TInterfacedObject::QueryInterface(aIID, aObj);
  }

  // The pointer the client registers and compares.
  IInterface* Intf() { return static_cast<IKR_MsgStatusListener*>(this); }

  void StatusChanged() override { Note("status"); }
  void MsgReceived(const std::u16string& aText) override {
    TKR_MsgHeader header;
    if (Client) Client->ParseMsgHeader(aText, header);
    LastText = aText;
    Note("text " + Utf16ToUtf8(header.Body));
  }
  void PingReceived(IKR_MsgPing* aMsg) override {
    Kept = TIntfPtr<IKR_Msg>(aMsg);
    Note("ping " + Utf16ToUtf8(aMsg->GetData().Text));
  }
  void DBLoginReceived(IKR_MsgDBLogin* aMsg) override {
    Kept = TIntfPtr<IKR_Msg>(aMsg);
    const auto d = aMsg->GetData();
    Note("login " + Utf16ToUtf8(d.Database) + "|" + Utf16ToUtf8(d.Username) + "|" + Utf16ToUtf8(d.Password));
  }
  void AppUpdateReceived(IKR_MsgAppUpdate* aMsg) override {
    Kept = TIntfPtr<IKR_Msg>(aMsg);
    Note("update " + Utf16ToUtf8(aMsg->GetData().FileStream));
  }

  std::string Name;
  unsigned Listens;
  IKR_MsgClient* Client = nullptr;  // to read texts back
  std::vector<std::string>* Log = nullptr;  // a log shared by several recorders: "<Name>: <line>"
  std::vector<std::string> Lines;
  std::u16string LastText;
  TIntfPtr<IKR_Msg> Kept;  // the last message object, held past its callback
  bool* Freed = nullptr;
  std::function<void(TRecorder& aSelf, const std::string& aLine)> OnCall;

 private:
  void Note(const std::string& aLine) {
    Lines.push_back(aLine);
    if (Log) Log->push_back(Name + ": " + aLine);
    if (OnCall) OnCall(*this, aLine);
  }
};

inline TIntfPtr<TRecorder> NewRecorder(std::string aName, unsigned aListens) {
  return TIntfPtr<TRecorder>(new TRecorder(std::move(aName), aListens));
}

}  // namespace kr::test
