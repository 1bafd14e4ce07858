#include "socketclient/uAppUtils.h"

#include "rtl/FileName.h"

namespace kr {

std::u16string GetLocalComputerName() { return platform::ComputerName(); }

std::u16string GetLocalUserName() { return platform::UserName(); }

std::u16string GetLocalAppName() { return ExtractFileName(platform::ExecutablePath()); }

namespace {
void PutHex(std::u16string& aOut, std::uint32_t aValue, int aDigits) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  for (int shift = (aDigits - 1) * 4; shift >= 0; shift -= 4) aOut.push_back(kDigits[(aValue >> shift) & 0xF]);
}
}  // namespace

std::u16string GuidToString(const platform::TGuidBytes& aGuid) {
  std::u16string out;
  out.reserve(38);
  out.push_back(u'{');
  PutHex(out, aGuid.Data1, 8);
  out.push_back(u'-');
  PutHex(out, aGuid.Data2, 4);
  out.push_back(u'-');
  PutHex(out, aGuid.Data3, 4);
  out.push_back(u'-');
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == 2) out.push_back(u'-');
    PutHex(out, aGuid.Data4[i], 2);
  }
  out.push_back(u'}');
  return out;
}

std::u16string NewGuidString() { return GuidToString(platform::NewGuid()); }

}  // namespace kr
