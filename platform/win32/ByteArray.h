// An Automation array of numbers (a SAFEARRAY of bytes, of VARIANTs, or of any integer type) as bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/Win32.h"

#include <oleauto.h>

namespace kr::platform::win32 {

// Stores element i, converted to an integer and cut to its low byte, at aData[i] for every index from the
// array's lower to its upper bound; indexes outside aData are skipped, bytes the array does not reach are left
// as they are. Throws EOSError naming aWhat when aValue is no one-dimensional array or an element no number.
void CopyByteArray(const VARIANT& aValue, const char* aWhat, std::vector<std::uint8_t>& aData);

}  // namespace kr::platform::win32
