// KR message client: everything a host application shares with the library KR_MsgClient.so / .dll.
//
// Binary contract. A host binds to these interfaces by vtable slot, so:
// - host and library are built with the same toolchain, with the C++ runtime linked dynamically: texts
//   (std::u16string), records and exceptions cross the boundary, and either side may free what the other made;
// - every interface is a struct of pure virtual methods only: QueryInterface, AddRef, Release in slots 0-2,
//   then its own methods in the order declared here, which never changes; no virtual destructor, no data;
// - every interface has a fixed GUID (its IID member).
// Errors of the host's calls are exceptions derived from std::exception whose what() is an English text.
// Threads: the library runs everything on the thread that calls it; every listener callback arrives on the
// thread that runs the message loop (the host's own, or KR_RunUntilQuit and friends on POSIX).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

// The directory entry that GetClient / GetService hand out. Reading its fields needs only the header; a host
// that calls its methods also compiles socketclient/uMsgClientInfo.cpp.
#include "socketclient/uMsgClientInfo.h"

namespace kr {

// ---- GUIDs ------------------------------------------------------------------------------------------------

struct TGUID {
  std::uint32_t D1;
  std::uint16_t D2;
  std::uint16_t D3;
  std::uint8_t D4[8];

  friend constexpr bool operator==(const TGUID& a, const TGUID& b) {
    if (a.D1 != b.D1 || a.D2 != b.D2 || a.D3 != b.D3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.D4[i] != b.D4[i]) return false;
    return true;
  }
};

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

// ---- The base interface -----------------------------------------------------------------------------------

// COM's IUnknown. QueryInterface writes the interface (with a reference taken) or null into *aObj.
// Destructors are protected and non-virtual: an interface is never deleted through, and adds no slot.
struct IInterface {
  static constexpr TGUID IID{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  virtual HRESULT QueryInterface(const TGUID& aIID, void** aObj) = 0;
  virtual std::int32_t AddRef() = 0;
  virtual std::int32_t Release() = 0;

 protected:
  ~IInterface() = default;
};

// ---- Records and kind codes -------------------------------------------------------------------------------

// The seven envelope fields, in the order the host sees them.
struct TKR_MsgHeader {
  std::u16string FromServiceID;
  std::u16string FromClientID;
  std::u16string ToClientIDs;
  std::u16string ToServiceID;
  std::u16string SenderID;
  std::u16string TimeStamps;
  std::u16string Body;
  friend bool operator==(const TKR_MsgHeader&, const TKR_MsgHeader&) = default;
};

// A ping's Body.
struct TKR_MsgPingData {
  std::u16string Text;
  friend bool operator==(const TKR_MsgPingData&, const TKR_MsgPingData&) = default;
};

// The database login that the login service sends.
struct TKR_MsgDBLoginData {
  std::u16string Database;
  std::u16string Username;
  std::u16string Password;
  friend bool operator==(const TKR_MsgDBLoginData&, const TKR_MsgDBLoginData&) = default;
};

// An update: FileStream is the whole Body, undecoded; FileName and Exec stay empty.
struct TKR_MsgAppUpdateData {
  std::u16string FileName;
  std::u16string FileStream;
  std::u16string Exec;
  friend bool operator==(const TKR_MsgAppUpdateData&, const TKR_MsgAppUpdateData&) = default;
};

// A message's kind, by its sending service. 1, 2 and 3 are never produced.
enum TKR_MsgKind : std::uint8_t {
  mkOther = 0,      // any other FromServiceID, the empty one included
  mkPing = 4,       // "KR_BROKER"
  mkDBLogin = 5,    // "KR_LOGIN"
  mkAppUpdate = 6,  // "KR_UPDATE"
};

// ---- Message interfaces -----------------------------------------------------------------------------------
// Results are copies: changing one changes nothing in the object.

struct IKR_Msg : IInterface {
  using Parent = IInterface;
  static constexpr TGUID IID{0x0ACB304E, 0x981F, 0x4C06, {0xA1, 0xDA, 0xBC, 0x96, 0xB7, 0xD5, 0x48, 0xFE}};
  virtual TKR_MsgHeader GetHeader() = 0;  // slot 3

 protected:
  ~IKR_Msg() = default;
};

struct IKR_MsgPing : IKR_Msg {
  using Parent = IKR_Msg;
  static constexpr TGUID IID{0xCE079D0D, 0x2821, 0x45EA, {0x92, 0xD3, 0x79, 0x2A, 0x66, 0x67, 0xC9, 0xE0}};
  virtual TKR_MsgPingData GetData() = 0;  // slot 4

 protected:
  ~IKR_MsgPing() = default;
};

struct IKR_MsgDBLogin : IKR_Msg {
  using Parent = IKR_Msg;
  static constexpr TGUID IID{0xA176B2FF, 0xE6F9, 0x4560, {0xA0, 0x3F, 0x1C, 0x6C, 0x32, 0x81, 0x92, 0x79}};
  virtual TKR_MsgDBLoginData GetData() = 0;  // slot 4

 protected:
  ~IKR_MsgDBLogin() = default;
};

struct IKR_MsgAppUpdate : IKR_Msg {
  using Parent = IKR_Msg;
  static constexpr TGUID IID{0x4B5A9D6F, 0x06BA, 0x484E, {0x9D, 0x80, 0x68, 0x94, 0xE2, 0x12, 0x58, 0xFB}};
  virtual TKR_MsgAppUpdateData GetData() = 0;  // slot 4

 protected:
  ~IKR_MsgAppUpdate() = default;
};

// ---- Listener interfaces (implemented by the host) --------------------------------------------------------
// One object may implement any number of them; the library asks by QueryInterface each time it has
// something to deliver. An exception from a callback ends the delivery of that message or notice.

// The connection state or the directory changed; read them back through IKR_MsgClient.
struct IKR_MsgStatusListener : IInterface {
  using Parent = IInterface;
  static constexpr TGUID IID{0xB0FD10EA, 0x292E, 0x4A6B, {0xA7, 0xE3, 0x5E, 0xED, 0x79, 0xCF, 0x1C, 0x79}};
  virtual void StatusChanged() = 0;

 protected:
  ~IKR_MsgStatusListener() = default;
};

// Every inbound message, as envelope text.
struct IKR_MsgTextListener : IInterface {
  using Parent = IInterface;
  static constexpr TGUID IID{0xCA5740D5, 0xD584, 0x434E, {0x83, 0xA8, 0x88, 0x65, 0x71, 0xDB, 0x09, 0x17}};
  virtual void MsgReceived(const std::u16string& aText) = 0;

 protected:
  ~IKR_MsgTextListener() = default;
};

// The message interfaces passed to the typed listeners are borrowed: AddRef them to keep them.
struct IKR_MsgPingListener : IInterface {
  using Parent = IInterface;
  static constexpr TGUID IID{0x2BF0CB28, 0x9E78, 0x4ED9, {0x91, 0x45, 0x7F, 0xE0, 0xC2, 0x22, 0xE1, 0xB9}};
  virtual void PingReceived(IKR_MsgPing* aMsg) = 0;

 protected:
  ~IKR_MsgPingListener() = default;
};

struct IKR_MsgDBLoginListener : IInterface {
  using Parent = IInterface;
  static constexpr TGUID IID{0x0F6AD887, 0x093E, 0x46E0, {0xAA, 0x2A, 0xF8, 0x1D, 0x73, 0x1C, 0xE6, 0x76}};
  virtual void DBLoginReceived(IKR_MsgDBLogin* aMsg) = 0;

 protected:
  ~IKR_MsgDBLoginListener() = default;
};

struct IKR_MsgAppUpdateListener : IInterface {
  using Parent = IInterface;
  static constexpr TGUID IID{0xF95002D5, 0x6DB1, 0x429C, {0x87, 0x16, 0x6E, 0x9A, 0x25, 0x54, 0xFA, 0x0D}};
  virtual void AppUpdateReceived(IKR_MsgAppUpdate* aMsg) = 0;

 protected:
  ~IKR_MsgAppUpdateListener() = default;
};

// ---- The client -------------------------------------------------------------------------------------------

// The process's one client. Not reference counted: AddRef and Release return -1 and never free it; it lives
// until the library is unloaded. Call it on the thread that runs the message loop.
struct IKR_MsgClient : IInterface {
  using Parent = IInterface;
  static constexpr TGUID IID{0xC1F81D61, 0x77DD, 0x439C, {0xAC, 0xF7, 0x01, 0x32, 0x99, 0x00, 0xF6, 0x03}};

  // Registers a listener (one reference held per registration; the same object may be added twice). The
  // first listener added while not connected starts the connection; its errors ("Host not specified",
  // "Port not specified") are thrown after the listener was registered.
  virtual void AddListener(IInterface* aListener) = 0;  // slot 3
  // Removes the first registration of exactly this pointer; when none is left, disconnects.
  virtual void RemoveListener(IInterface* aListener) = 0;  // slot 4
  // Requests to the broker's services. Throw "Socket is not connected to send" while not connected.
  virtual void SendPing(const std::u16string& aSenderID) = 0;          // slot 5
  virtual void SendLoginRequest(const std::u16string& aSenderID) = 0;  // slot 6
  virtual void SendUpdateRequest(const std::u16string& aBody, const std::u16string& aSenderID) = 0;  // slot 7
  // The directory: clients have an empty ServiceID, services not. Indexes count within one division from 0.
  // Entries belong to the directory: never free them, and use them before returning to the message loop
  // (the next directory command may free them). Out of range: null. They are read-only for the host: the
  // directory's division into clients and services follows the broker's commands, not edits.
  virtual const TMsgClientInfo* GetClient(std::int32_t aIndex) = 0;   // slot 8
  virtual std::int32_t GetClientCount() = 0;                          // slot 9
  virtual const TMsgClientInfo* GetService(std::int32_t aIndex) = 0;  // slot 10
  virtual std::int32_t GetServiceCount() = 0;                         // slot 11
  // Parsers of inbound envelopes; they report nothing and keep no state.
  virtual TKR_MsgKind ParseMsgHeader(const std::u16string& aText, TKR_MsgHeader& aHeader) = 0;  // slot 12
  virtual TKR_MsgDBLoginData GetDBLoginData(IKR_MsgDBLogin* aMsg) = 0;                         // slot 13
  virtual TKR_MsgAppUpdateData GetAppUpdateData(IKR_MsgAppUpdate* aMsg) = 0;                   // slot 14

 protected:
  ~IKR_MsgClient() = default;
};

// ---- Interface smart pointer ------------------------------------------------------------------------------

// Answers true when an object that implements I also answers for aIID (I itself or one of its parents).
template <class I>
constexpr bool ImplementsIID(const TGUID& aIID) {
  if (aIID == I::IID) return true;
  if constexpr (requires { typename I::Parent; })
    return ImplementsIID<typename I::Parent>(aIID);
  else
    return false;
}

// An interface variable: holds one reference and releases it when it goes or is overwritten.
template <class I>
class TIntfPtr {
 public:
  TIntfPtr() = default;
  TIntfPtr(std::nullptr_t) {}
  // Takes a reference of its own on aIntf.
  explicit TIntfPtr(I* aIntf) : FIntf(aIntf) {
    if (FIntf) FIntf->AddRef();
  }
  TIntfPtr(const TIntfPtr& a) : TIntfPtr(a.FIntf) {}
  TIntfPtr(TIntfPtr&& a) noexcept : FIntf(std::exchange(a.FIntf, nullptr)) {}
  ~TIntfPtr() { Clear(); }

  TIntfPtr& operator=(TIntfPtr a) noexcept {
    std::swap(FIntf, a.FIntf);
    return *this;
  }

  // Takes over a reference that the caller already holds.
  static TIntfPtr Adopt(I* aIntf) {
    TIntfPtr p;
    p.FIntf = aIntf;
    return p;
  }

  I* get() const { return FIntf; }
  I* operator->() const { return FIntf; }
  I& operator*() const { return *FIntf; }
  explicit operator bool() const { return FIntf != nullptr; }

  void Clear() {
    if (I* old = std::exchange(FIntf, nullptr)) old->Release();
  }
  // For calls that write an interface into the caller's variable: releases what is held and hands out the
  // slot.
  I** Put() {
    Clear();
    return &FIntf;
  }

  // The object's J, or null when it does not implement J.
  template <class J>
  TIntfPtr<J> Query() const {
    TIntfPtr<J> result;
    if (FIntf) FIntf->QueryInterface(J::IID, reinterpret_cast<void**>(result.Put()));
    return result;
  }

  friend bool operator==(const TIntfPtr& a, const TIntfPtr& b) { return a.FIntf == b.FIntf; }

 private:
  I* FIntf = nullptr;
};

// ---- Reference-counted base for objects that implement interfaces ----------------------------------------

// Implements IInterface for the interfaces listed (each with its parents). The count is atomic; the object
// deletes itself when it drops to zero. A new object starts at zero: hand it to a TIntfPtr (or MakeIntf)
// at once. A constructor that passes `this` out must hold a TConstructionRef so that the callee's
// AddRef/Release pair does not free the half-built object.
template <class... TIntfs>
class TInterfacedObject : public TIntfs... {
 public:
  TInterfacedObject(const TInterfacedObject&) = delete;
  TInterfacedObject& operator=(const TInterfacedObject&) = delete;

  HRESULT QueryInterface(const TGUID& aIID, void** aObj) override {
    void* found = nullptr;
    // The first interface that answers wins, so IInterface always gives the same pointer (COM identity).
    static_cast<void>(((ImplementsIID<TIntfs>(aIID) && (found = static_cast<TIntfs*>(this), true)) || ...));
    *aObj = found;
    if (!found) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  std::int32_t AddRef() override { return ++FRefCount; }
  std::int32_t Release() override {
    const std::int32_t count = --FRefCount;
    if (count == 0) delete this;
    return count;
  }
  std::int32_t RefCount() const { return FRefCount; }

 protected:
  TInterfacedObject() = default;
  virtual ~TInterfacedObject() = default;

  // Holds one reference for the life of a constructor, given back without freeing.
  class TConstructionRef {
   public:
    explicit TConstructionRef(TInterfacedObject& aObj) : FObj(aObj) { ++FObj.FRefCount; }
    ~TConstructionRef() { --FObj.FRefCount; }
    TConstructionRef(const TConstructionRef&) = delete;
    TConstructionRef& operator=(const TConstructionRef&) = delete;

   private:
    TInterfacedObject& FObj;
  };

 private:
  std::atomic<std::int32_t> FRefCount{0};
};

// A new T as its interface I, holding the one reference.
template <class T, class I, class... TArgs>
TIntfPtr<I> MakeIntf(TArgs&&... aArgs) {
  return TIntfPtr<I>(static_cast<I*>(new T(std::forward<TArgs>(aArgs)...)));
}

// ---- Message classes --------------------------------------------------------------------------------------
// Built whole by their constructors; nothing changes them afterwards. A message lives as long as somebody
// holds an interface on it.

// The part every message class shares: the header, answered by GetHeader.
template <class I>
class TKR_MsgBase : public TInterfacedObject<I> {
 public:
  explicit TKR_MsgBase(TKR_MsgHeader aHeader) : FHeader(std::move(aHeader)) {}
  TKR_MsgHeader GetHeader() override { return FHeader; }

 protected:
  TKR_MsgHeader FHeader;
};

// Any other message (kind mkOther).
class TKR_Msg final : public TKR_MsgBase<IKR_Msg> {
 public:
  using TKR_MsgBase::TKR_MsgBase;
};

// A ping from the broker: its data's Text is the Body.
class TKR_MsgPing final : public TKR_MsgBase<IKR_MsgPing> {
 public:
  explicit TKR_MsgPing(TKR_MsgHeader aHeader);
  TKR_MsgPingData GetData() override { return FData; }

 private:
  TKR_MsgPingData FData;
};

// A database login from the login service, decoded by aClient's GetDBLoginData. Errors of the decoding pass
// out of the constructor.
class TKR_MsgDBLogin final : public TKR_MsgBase<IKR_MsgDBLogin> {
 public:
  TKR_MsgDBLogin(IKR_MsgClient& aClient, TKR_MsgHeader aHeader);
  TKR_MsgDBLoginData GetData() override { return FData; }

 private:
  TKR_MsgDBLoginData FData;
};

// An update from the update service, read by aClient's GetAppUpdateData.
class TKR_MsgAppUpdate final : public TKR_MsgBase<IKR_MsgAppUpdate> {
 public:
  TKR_MsgAppUpdate(IKR_MsgClient& aClient, TKR_MsgHeader aHeader);
  TKR_MsgAppUpdateData GetData() override { return FData; }

 private:
  TKR_MsgAppUpdateData FData;
};

// Turns an envelope text into a message object of its kind, parsed by aClient. aMsg is left as it was when
// no object results; errors of parsing or decoding pass out and deliver nothing. Ask the result for the
// derived interface by QueryInterface.
void CreateMsg(IKR_MsgClient& aClient, const std::u16string& aText, TIntfPtr<IKR_Msg>& aMsg);

}  // namespace kr

// ---- The library's exports --------------------------------------------------------------------------------
// Bind by these names (dlsym / GetProcAddress, or by linking the library).
extern "C" {
// Writes the client into *aIntf, releasing what *aIntf held. The first call creates the client and reads the
// configuration file beside the library (KR_MsgClient.cfg: HOST=..., Port=...), writing it with the defaults
// when there is none; a bad file makes the call throw (the file is left as it was) until it is mended.
void KR_MsgClientIntf(kr::IKR_MsgClient** aIntf);
using TKR_MsgClientIntfFunc = void (*)(kr::IKR_MsgClient** aIntf);

// The message loop of the calling thread, for hosts without one of their own (POSIX).
// Runs the notifications that are ready now; returns how many ran.
std::size_t KR_ProcessMessages();
// Runs notifications for aMilliseconds or until KR_Quit; returns false when KR_Quit ended it.
bool KR_RunFor(std::int32_t aMilliseconds);
// Runs notifications until aDone(aContext) holds or aTimeoutMs passes; returns aDone(aContext) at the end.
bool KR_RunUntil(bool (*aDone)(void* aContext), void* aContext, std::int32_t aTimeoutMs);
// Runs notifications until KR_Quit.
void KR_RunUntilQuit();
// Ends KR_RunFor / KR_RunUntilQuit once the current notification returns.
void KR_Quit();
}
