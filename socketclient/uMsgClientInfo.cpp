#include "socketclient/uMsgClientInfo.h"

#include <array>
#include <string_view>

#include "rtl/TextLines.h"
#include "socketclient/uMsgConst.h"

namespace kr {

namespace {

constexpr std::array<std::u16string_view, 6> kKeys = {u"GUID", u"ServiceID", u"UserName", u"Host", u"App", u"Name"};

template <class TInfo>
auto Fields(TInfo& aInfo) {
  return std::array{&aInfo.GUID, &aInfo.ServiceID, &aInfo.UserName, &aInfo.Host, &aInfo.App, &aInfo.Name};
}

}  // namespace

std::u16string TMsgClientInfo::GetMsgText() const {
  const auto fields = Fields(*this);
  std::u16string joined;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i]->empty()) continue;
    joined.append(kKeys[i]).append(u"=").append(*fields[i]).append(u"\r\n");
  }
  return ReplaceAll(joined, u"\r\n", std::u16string_view(&MsgSeparator, 1));
}

void TMsgClientInfo::SetMsgText(std::u16string_view aText) {
  std::array<std::u16string, 6> values;
  ReadNameValues(SplitLinesAt(aText, MsgSeparator, TSeparatorBreak::AsCRLF), kKeys, values);
  const auto fields = Fields(*this);
  for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = std::move(values[i]);
}

}  // namespace kr
