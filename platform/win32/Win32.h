// The one way the Win32 back end includes the system headers: Winsock before windows.h, and without the
// macros that would rename our own names (min, max, SendMessage, GetUserName, ...).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>
#include <windows.h>

#include <string>
#include <string_view>

namespace kr::platform::win32 {

// UTF-16 text between the system's wchar_t and our char16_t, unit by unit.
inline std::u16string FromWide(const wchar_t* aText, std::size_t aLength) { return std::u16string(aText, aText + aLength); }
inline std::u16string FromWide(const std::wstring& aText) { return FromWide(aText.data(), aText.size()); }
inline std::wstring ToWide(std::u16string_view aText) { return std::wstring(aText.begin(), aText.end()); }

}  // namespace kr::platform::win32
