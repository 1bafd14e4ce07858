#include "platform/win32/ComApartment.h"

#include <objbase.h>

namespace kr::platform::win32 {

TComApartment::TComApartment() noexcept : FResult(CoInitialize(nullptr)) {}

TComApartment::~TComApartment() {
  if (SUCCEEDED(FResult)) CoUninitialize();
}

}  // namespace kr::platform::win32
