#include "platform/System.h"

#include <objbase.h>

#include <algorithm>
#include <vector>

#include "platform/win32/Win32.h"
#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr::platform {

namespace {

using win32::FromWide;

// A path of any length: the buffer grows until the call no longer fills it.
template <class F>
std::u16string ModulePath(F&& aGetModuleFileName) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = aGetModuleFileName(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return FromWide(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::u16string ErrorText(int aErrorCode) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(aErrorCode), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string out = text ? FromWide(text, n) : std::u16string();
  LocalFree(text);
  // The system's texts end in a line break.
  while (!out.empty() && (out.back() == u'\r' || out.back() == u'\n' || out.back() == u' ')) out.pop_back();
  if (out.empty()) out = Utf8ToUtf16("Unknown error " + std::to_string(aErrorCode));
  return out;
}

std::u16string ComputerName() {
  wchar_t name[256];
  DWORD size = 256;
  if (!GetComputerNameW(name, &size)) return {};
  return FromWide(name, size);
}

std::u16string UserName() {
  wchar_t name[1024];
  DWORD size = 1024;
  if (!GetUserNameW(name, &size) || size == 0) return {};
  return FromWide(name, size - 1);  // the size counts the terminating zero
}

std::u16string ExecutablePath() {
  return ModulePath([](wchar_t* aBuffer, DWORD aSize) { return GetModuleFileNameW(nullptr, aBuffer, aSize); });
}

std::u16string ModuleFileName(const void* aAddress) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(aAddress), &module)) {
    return {};
  }
  return ModulePath([module](wchar_t* aBuffer, DWORD aSize) { return GetModuleFileNameW(module, aBuffer, aSize); });
}

TGuidBytes NewGuid() {
  GUID guid;
  const HRESULT result = CoCreateGuid(&guid);
  if (FAILED(result)) {
    throw EOSError(Utf16ToUtf8(ErrorText(static_cast<int>(result))), static_cast<int>(result));
  }
  TGuidBytes g{};
  g.Data1 = guid.Data1;
  g.Data2 = guid.Data2;
  g.Data3 = guid.Data3;
  for (std::size_t i = 0; i < 8; ++i) g.Data4[i] = guid.Data4[i];
  return g;
}

TLocalTime LocalTime(std::chrono::system_clock::time_point aTime) {
  using namespace std::chrono;
  // FILETIME counts 100 ns from 1601; the time zone's rules for that date give the local time.
  constexpr std::int64_t kEpochDifference = 116444736000000000;
  const std::int64_t ticks = duration_cast<nanoseconds>(aTime.time_since_epoch()).count() / 100 + kEpochDifference;
  FILETIME utcFile{static_cast<DWORD>(ticks), static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32)};
  SYSTEMTIME utc{}, local{};
  TLocalTime out;
  if (!FileTimeToSystemTime(&utcFile, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return out;
  out.Year = local.wYear;
  out.Month = local.wMonth;
  out.Day = local.wDay;
  out.Hour = local.wHour;
  out.Minute = local.wMinute;
  out.Second = std::min<int>(local.wSecond, 59);
  out.Millisecond = local.wMilliseconds;
  return out;
}

}  // namespace kr::platform
