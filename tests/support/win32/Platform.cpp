#include "tests/support/Platform.h"

#include "platform/win32/Win32.h"

namespace kr::test {

int ConnectionRefusedCode() { return WSAECONNREFUSED; }
int ConnectionResetCode() { return WSAECONNRESET; }

bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

const char16_t* ExecutableSuffix() { return u".exe"; }

}  // namespace kr::test
