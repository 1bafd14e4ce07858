#include "socketclient/uSocketMsg.h"

#include <array>
#include <string_view>

#include "platform/System.h"
#include "rtl/TextLines.h"
#include "socketclient/uMsgConst.h"

namespace kr {

namespace {

constexpr std::array<std::u16string_view, 7> kKeys = {u"FromClientID", u"FromServiceID", u"ToClientIDs",
                                                      u"ToServiceID",  u"SenderID",      u"TimeStamps",
                                                      u"Body"};

// The fields in declaration order, as the keys name them; const or not as aMsg is.
template <class TMsg>
auto Fields(TMsg& aMsg) {
  return std::array{&aMsg.FromClientID, &aMsg.FromServiceID, &aMsg.ToClientIDs, &aMsg.ToServiceID,
          &aMsg.SenderID,     &aMsg.TimeStamps,    &aMsg.Body};
}

}  // namespace

TSocketMsg::TSocketMsg(const std::u16string& aFromClientID, const std::u16string& aToClientIDs,
                       const std::u16string& aBody)
    : FromClientID(aFromClientID), ToClientIDs(aToClientIDs), Body(aBody) {}

TSocketMsg::TSocketMsg(const std::u16string& aData) {
  if (aData.empty()) return;
  std::array<std::u16string, 7> values;
  ReadNameValues(SplitLinesAt(aData, MsgSeparator, TSeparatorBreak::AsLF), kKeys, values);
  const auto fields = Fields(*this);
  for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = std::move(values[i]);
}

std::u16string TSocketMsg::Text() const {
  const auto fields = Fields(*this);
  std::u16string joined;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i]->empty()) continue;
    joined.append(kKeys[i]).append(u"=").append(*fields[i]).append(u"\r\n");
  }
  std::u16string out;
  out.reserve(joined.size());
  for (const char16_t c : joined) {
    if (c == u'\r') continue;
    out.push_back(c == u'\n' ? MsgSeparator : c);
  }
  return out;
}

void TSocketMsg::AddTimeStamp(const std::u16string& aServiceID) {
  const platform::TLocalTime now = platform::LocalTime(std::chrono::system_clock::now());
  AddTimeStamp(aServiceID, TTimeOfDay{now.Hour, now.Minute, now.Second, now.Millisecond});
}

void TSocketMsg::AddTimeStamp(const std::u16string& aServiceID, const TTimeOfDay& aNow) {
  if (!TimeStamps.empty()) TimeStamps.push_back(u';');
  TimeStamps.append(aServiceID).push_back(u'=');
  for (const char c : std::to_string(MillisecondsSinceMidnight(aNow))) TimeStamps.push_back(static_cast<char16_t>(c));
}

}  // namespace kr
