#include "tests/platform/Emulation.h"

#include "platform/win32/Win32.h"

namespace kr::test {

bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace kr::test
