#include "platform/win32/Automation.h"

#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/System.h"
#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr::platform::win32 {

namespace {

// "<what>: <reason> (0x8004100E)". An automation server's own description, when it gives one, says more
// than the system's text for its code (WMI's codes have none).
[[noreturn]] void Fail(const std::string& aWhat, HRESULT aResult, const EXCEPINFO* aInfo = nullptr) {
  HRESULT code = aResult;
  std::u16string reason;
  if (aInfo && aResult == DISP_E_EXCEPTION) {
    if (aInfo->scode != 0) code = aInfo->scode;
    if (aInfo->bstrDescription) reason = FromWide(aInfo->bstrDescription, SysStringLen(aInfo->bstrDescription));
  }
  while (!reason.empty() && (reason.back() == u'\r' || reason.back() == u'\n' || reason.back() == u' '))
    reason.pop_back();
  if (reason.empty()) reason = ErrorText(static_cast<int>(code));
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
  throw EOSError(aWhat + ": " + Utf16ToUtf8(reason) + " (" + hex + ")", static_cast<int>(code));
}

// What a failed Invoke may fill in, freed with it.
struct TExcepInfo {
  EXCEPINFO Info{};
  TExcepInfo() = default;
  TExcepInfo(const TExcepInfo&) = delete;
  TExcepInfo& operator=(const TExcepInfo&) = delete;
  ~TExcepInfo() {
    SysFreeString(Info.bstrSource);
    SysFreeString(Info.bstrDescription);
    SysFreeString(Info.bstrHelpFile);
  }
};

std::wstring Wide(const char* aAscii) { return std::wstring(aAscii, aAscii + std::char_traits<char>::length(aAscii)); }

}  // namespace

TVariant::TVariant(std::u16string_view aText, bool aSecret) : FSecret(aSecret) {
  VariantInit(&FValue);
  BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(aText.size()));
  if (!text) Fail("Cannot allocate an automation text", E_OUTOFMEMORY);
  for (std::size_t i = 0; i < aText.size(); ++i) text[i] = static_cast<wchar_t>(aText[i]);
  FValue.vt = VT_BSTR;
  FValue.bstrVal = text;
}

TVariant::TVariant(std::int32_t aValue) noexcept {
  VariantInit(&FValue);
  FValue.vt = VT_I4;
  FValue.lVal = aValue;
}

TVariant::TVariant(TVariant&& aOther) noexcept : FValue(aOther.FValue), FSecret(aOther.FSecret) {
  VariantInit(&aOther.FValue);
}

TVariant::~TVariant() {
  if (FSecret && FValue.vt == VT_BSTR && FValue.bstrVal)
    SecureZeroMemory(FValue.bstrVal, SysStringByteLen(FValue.bstrVal));
  VariantClear(&FValue);
}

std::int64_t VariantToInt64(const VARIANT& aValue, const char* aWhat) {
  VARIANT converted;
  VariantInit(&converted);
  // The source is only read; the declaration lacks the const.
  const HRESULT result = VariantChangeType(&converted, const_cast<VARIANT*>(&aValue), 0, VT_I8);
  if (FAILED(result)) Fail(std::string(aWhat) + " is no number", result);
  return converted.llVal;
}

TAutomationObject TAutomationObject::Create(const wchar_t* aProgId) {
  const std::string name = Utf16ToUtf8(FromWide(aProgId, std::char_traits<wchar_t>::length(aProgId)));
  CLSID clsid;
  HRESULT result = CLSIDFromProgID(aProgId, &clsid);
  if (FAILED(result)) Fail("Cannot find the automation class " + name, result);
  IDispatch* dispatch = nullptr;
  result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                            reinterpret_cast<void**>(&dispatch));
  if (FAILED(result)) Fail("Cannot create the automation object " + name, result);
  return TAutomationObject(TComPtr<IDispatch>(dispatch));
}

TAutomationObject TAutomationObject::From(TVariant&& aResult, const char* aWhat) {
  VARIANT& v = aResult.Value();
  if ((v.vt != VT_DISPATCH && v.vt != VT_UNKNOWN) || !v.punkVal)
    Fail(std::string(aWhat) + " gave no object", DISP_E_TYPEMISMATCH);
  IDispatch* dispatch = nullptr;
  const HRESULT result = v.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  if (FAILED(result)) Fail(std::string(aWhat) + " gave no automation object", result);
  return TAutomationObject(TComPtr<IDispatch>(dispatch));
}

TVariant TAutomationObject::Invoke(const char* aName, WORD aKind, const VARIANT* aArgs, std::size_t aCount) const {
  std::wstring name = Wide(aName);
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  HRESULT result = FDispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(result)) Fail(std::string("Cannot find the automation member ") + aName, result);

  // IDispatch takes the arguments last to first.
  std::vector<VARIANT> reversed(aArgs, aArgs + aCount);
  std::reverse(reversed.begin(), reversed.end());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(aCount), 0};
  TVariant out;
  TExcepInfo info;
  UINT badArg = 0;
  result = FDispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, aKind, &params, &out.Value(), &info.Info, &badArg);
  if (FAILED(result)) Fail(std::string(aName) + " failed", result, &info.Info);
  return out;
}

std::optional<TAutomationObject> TAutomationObject::FirstElement(const char* aWhat) const {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  TVariant enumResult;
  TExcepInfo info;
  HRESULT result = FDispatch->Invoke(DISPID_NEWENUM, IID_NULL, LOCALE_USER_DEFAULT,
                                     DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &enumResult.Value(),
                                     &info.Info, nullptr);
  if (FAILED(result)) Fail(std::string(aWhat) + ": _NewEnum failed", result, &info.Info);
  const VARIANT& v = enumResult.Value();
  if ((v.vt != VT_UNKNOWN && v.vt != VT_DISPATCH) || !v.punkVal)
    Fail(std::string(aWhat) + ": _NewEnum gave no enumerator", DISP_E_TYPEMISMATCH);
  IEnumVARIANT* raw = nullptr;
  result = v.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&raw));
  if (FAILED(result)) Fail(std::string(aWhat) + ": _NewEnum gave no enumerator", result);
  const TComPtr<IEnumVARIANT> enumerator(raw);

  TVariant element;
  ULONG fetched = 0;
  result = enumerator->Next(1, &element.Value(), &fetched);
  if (FAILED(result)) Fail(std::string(aWhat) + ": fetching the first element failed", result);
  if (result != S_OK || fetched == 0) return std::nullopt;
  return From(std::move(element), aWhat);
}

}  // namespace kr::platform::win32
