#include "platform/System.h"

#include <dlfcn.h>
#include <netdb.h>
#include <pwd.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/CodePage.h"
#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr::platform {

namespace {
// System texts are in the platform's 8-bit code page: UTF-8, a byte that is not read as Windows-1252.
std::u16string FromSystemText(const std::string& aText) { return AnsiToUtf16(aText); }
}  // namespace

std::u16string ErrorText(int aErrorCode) {
  // Negative codes are the resolver's (EAI_*), positive ones errno values.
  if (aErrorCode < 0) return FromSystemText(::gai_strerror(aErrorCode));
  char buffer[256];
  const char* text = ::strerror_r(aErrorCode, buffer, sizeof buffer);  // GNU form: returns the text
  return FromSystemText(text);
}

std::u16string ComputerName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return FromSystemText(name);
}

std::u16string UserName() {
  const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  return FromSystemText(found->pw_name);
}

std::u16string ExecutablePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) return FromSystemText(std::string(buffer.data(), static_cast<std::size_t>(n)));
    buffer.resize(buffer.size() * 2);
  }
}

std::u16string ModuleFileName(const void* aAddress) {
  Dl_info info{};
  if (::dladdr(aAddress, &info) == 0 || !info.dli_fname) return {};
  char resolved[PATH_MAX];
  if (::realpath(info.dli_fname, resolved)) return FromSystemText(resolved);
  return FromSystemText(info.dli_fname);
}

TLocalTime LocalTime(std::chrono::system_clock::time_point aTime) {
  using namespace std::chrono;
  const auto whole = floor<seconds>(aTime);
  const std::time_t t = system_clock::to_time_t(whole);
  std::tm local{};
  ::localtime_r(&t, &local);
  TLocalTime out;
  out.Year = local.tm_year + 1900;
  out.Month = local.tm_mon + 1;
  out.Day = local.tm_mday;
  out.Hour = local.tm_hour;
  out.Minute = local.tm_min;
  out.Second = std::min(local.tm_sec, 59);
  out.Millisecond = static_cast<int>(duration_cast<milliseconds>(aTime - whole).count());
  return out;
}

TGuidBytes NewGuid() {
  uuid_t raw;
  ::uuid_generate_random(raw);
  // uuid_t holds the bytes in network order; the GUID's first three fields are numbers.
  TGuidBytes g{};
  g.Data1 = (std::uint32_t{raw[0]} << 24) | (std::uint32_t{raw[1]} << 16) | (std::uint32_t{raw[2]} << 8) | raw[3];
  g.Data2 = static_cast<std::uint16_t>((raw[4] << 8) | raw[5]);
  g.Data3 = static_cast<std::uint16_t>((raw[6] << 8) | raw[7]);
  std::memcpy(g.Data4.data(), raw + 8, 8);
  return g;
}

}  // namespace kr::platform
