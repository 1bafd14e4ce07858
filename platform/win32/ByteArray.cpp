#include "platform/win32/ByteArray.h"

#include <string>

#include "platform/win32/Automation.h"
#include "rtl/Exceptions.h"

namespace kr::platform::win32 {

void CopyByteArray(const VARIANT& aValue, const char* aWhat, std::vector<std::uint8_t>& aData) {
  const std::string what(aWhat);
  if ((aValue.vt & VT_ARRAY) == 0) throw EOSError(what + " is no array", DISP_E_TYPEMISMATCH);
  SAFEARRAY* array = (aValue.vt & VT_BYREF) ? *aValue.pparray : aValue.parray;
  if (!array || SafeArrayGetDim(array) != 1)
    throw EOSError(what + " is no one-dimensional array", DISP_E_TYPEMISMATCH);
  LONG low = 0, high = -1;
  SafeArrayGetLBound(array, 1, &low);
  SafeArrayGetUBound(array, 1, &high);
  const auto type = static_cast<VARTYPE>(aValue.vt & VT_TYPEMASK);
  for (LONG i = low; i <= high; ++i) {
    TVariant element;
    HRESULT result;
    if (type == VT_VARIANT) {
      result = SafeArrayGetElement(array, &i, &element.Value());
    } else {
      // Every member of the VARIANT's union starts at the same address.
      result = SafeArrayGetElement(array, &i, &element.Value().llVal);
      if (SUCCEEDED(result)) element.Value().vt = type;
    }
    if (FAILED(result)) throw EOSError(what + " cannot be read", result);
    const auto value = static_cast<std::uint8_t>(VariantToInt64(element.Value(), aWhat));
    if (i >= 0 && static_cast<std::uint64_t>(i) < aData.size()) aData[static_cast<std::size_t>(i)] = value;
  }
}

}  // namespace kr::platform::win32
