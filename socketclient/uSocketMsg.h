// The message envelope: seven text fields, carried as one text of "key=value" items, each followed by
// MsgSeparator. There is no escaping: a separator, CR or LF inside a value cuts it when the text is read.
#pragma once

#include <string>

#include "rtl/TimeOfDay.h"

namespace kr {

struct TSocketMsg {
  std::u16string FromClientID;
  std::u16string FromServiceID;
  std::u16string ToClientIDs;
  std::u16string ToServiceID;
  std::u16string SenderID;
  std::u16string TimeStamps;
  std::u16string Body;

  TSocketMsg() = default;
  // An envelope of these three fields, the other four empty.
  TSocketMsg(const std::u16string& aFromClientID, const std::u16string& aToClientIDs, const std::u16string& aBody);
  // The envelope that aData describes. Accepts any text: keys match regardless of letter case, the first
  // item of a key wins, and whatever matches no key leaves fields empty. Linear in aData's length.
  explicit TSocketMsg(const std::u16string& aData);

  // The text form: one item per non-empty field in declaration order, each followed by MsgSeparator; CR is
  // dropped and LF becomes MsgSeparator, also inside values. All fields empty: the empty text.
  std::u16string Text() const;

  // Appends "aServiceID=<milliseconds since local midnight>" to TimeStamps, after ";" when it is not empty.
  void AddTimeStamp(const std::u16string& aServiceID);
  // The same with the time of day given, for callers that keep their own clock.
  void AddTimeStamp(const std::u16string& aServiceID, const TTimeOfDay& aNow);

  bool operator==(const TSocketMsg&) const = default;
};

}  // namespace kr
