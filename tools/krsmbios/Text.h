// Text conversions at the tool's edges: SMBIOS strings and command-line arguments are in the system's 8-bit
// code page, everything the tool writes is UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "rtl/Utf.h"

namespace kr::krsmbios {

inline std::string AnsiToUtf8(std::string_view aText) { return Utf16ToUtf8(platform::AnsiToUtf16(aText)); }
inline std::string ToUtf8(std::u16string_view aText) { return Utf16ToUtf8(aText); }

}  // namespace kr::krsmbios
