// Late-bound OLE Automation: objects created by ProgID and their members called by name through IDispatch,
// as a script would. Every failure throws EOSError with the member's name and the system's reason.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/win32/Win32.h"

#include <objbase.h>
#include <oleauto.h>

namespace kr::platform::win32 {

// One owned interface reference.
template <class T>
class TComPtr {
 public:
  TComPtr() = default;
  explicit TComPtr(T* aTaken) noexcept : FPtr(aTaken) {}  // takes over a reference already counted
  TComPtr(TComPtr&& aOther) noexcept : FPtr(std::exchange(aOther.FPtr, nullptr)) {}
  TComPtr& operator=(TComPtr&& aOther) noexcept {
    if (this != &aOther) Reset(std::exchange(aOther.FPtr, nullptr));
    return *this;
  }
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  ~TComPtr() { Reset(); }

  T* Get() const noexcept { return FPtr; }
  T* operator->() const noexcept { return FPtr; }
  explicit operator bool() const noexcept { return FPtr != nullptr; }
  void Reset(T* aTaken = nullptr) noexcept {
    if (FPtr) FPtr->Release();
    FPtr = aTaken;
  }

 private:
  T* FPtr = nullptr;
};

// A VARIANT that clears itself. A secret text (a password) is overwritten in memory before it is freed.
class TVariant {
 public:
  TVariant() noexcept { VariantInit(&FValue); }
  explicit TVariant(std::u16string_view aText, bool aSecret = false);
  explicit TVariant(std::int32_t aValue) noexcept;
  TVariant(TVariant&& aOther) noexcept;
  TVariant& operator=(TVariant&&) = delete;
  TVariant(const TVariant&) = delete;
  TVariant& operator=(const TVariant&) = delete;
  ~TVariant();

  VARIANT& Value() noexcept { return FValue; }
  const VARIANT& Value() const noexcept { return FValue; }

 private:
  VARIANT FValue;
  bool FSecret = false;
};

// aValue as a 64-bit integer, converted as Automation converts; aWhat names it in the error.
std::int64_t VariantToInt64(const VARIANT& aValue, const char* aWhat);

class TAutomationObject {
 public:
  explicit TAutomationObject(TComPtr<IDispatch> aDispatch) noexcept : FDispatch(std::move(aDispatch)) {}

  // CLSIDFromProgID and CoCreateInstance (in-process or local server). COM must be initialised on the thread.
  static TAutomationObject Create(const wchar_t* aProgId);
  // The object a member returned; throws when the result is no object.
  static TAutomationObject From(TVariant&& aResult, const char* aWhat);

  template <class... A>
  TVariant Call(const char* aName, A&... aArgs) const {
    std::array<VARIANT, sizeof...(A)> args{aArgs.Value()...};
    return Invoke(aName, DISPATCH_METHOD, args.data(), args.size());
  }
  TVariant Get(const char* aName) const { return Invoke(aName, DISPATCH_PROPERTYGET, nullptr, 0); }

  // The first element of a collection (its _NewEnum), or none when it is empty.
  std::optional<TAutomationObject> FirstElement(const char* aWhat) const;

 private:
  // aArgs in the order of the member's parameters; they stay owned by the caller.
  TVariant Invoke(const char* aName, WORD aKind, const VARIANT* aArgs, std::size_t aCount) const;

  TComPtr<IDispatch> FDispatch;
};

}  // namespace kr::platform::win32
