// One entry of the broker's directory: a connected client or service. Its text form is also this process's
// login data: "key=value" items, each followed by MsgSeparator, with no escaping.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kr {

class TMsgClientInfo {
 public:
  std::u16string GUID;
  std::u16string ServiceID;  // empty for a plain client
  std::u16string UserName;
  std::u16string Host;
  std::u16string App;
  std::u16string Name;

  // One item per non-empty field, in declaration order; every CR LF pair (also one inside a value) becomes
  // MsgSeparator, a lone CR or LF stays. All fields empty: the empty text.
  std::u16string GetMsgText() const;
  // Assigns all six fields from aText; a field whose key is missing becomes empty. Accepts any text: keys
  // match regardless of letter case and the first item of a key wins. Linear in aText's length.
  void SetMsgText(std::u16string_view aText);
};

// The directory: entries in order of arrival, owned by the list. An entry's address stays valid until the
// list removes it.
using TMsgClientInfoList = std::vector<std::unique_ptr<TMsgClientInfo>>;

}  // namespace kr
