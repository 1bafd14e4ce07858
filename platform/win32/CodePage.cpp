#include "platform/CodePage.h"

#include <limits>

#include "platform/win32/Win32.h"
#include "rtl/Exceptions.h"

namespace kr::platform {

namespace {

int Length(std::size_t aSize) {
  if (aSize > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw ERangeError();
  return static_cast<int>(aSize);
}

}  // namespace

// Flags 0 on both calls: a byte or character the code page has no match for is replaced by the system's
// default, never refused; the lengths are explicit, so zero bytes pass through as characters.
std::u16string AnsiToUtf16(std::string_view aText) {
  if (aText.empty()) return {};
  const int size = Length(aText.size());
  const int n = MultiByteToWideChar(CP_ACP, 0, aText.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, aText.data(), size, wide.data(), n);
  return win32::FromWide(wide);
}

std::string Utf16ToAnsi(std::u16string_view aText) {
  if (aText.empty()) return {};
  const std::wstring wide = win32::ToWide(aText);
  const int size = Length(wide.size());
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace kr::platform
