// The envelope, entry and directory-list readers over arbitrary UTF-16 text (two input bytes per unit, so
// separators and line breaks come up often): any text is accepted, no value keeps a separator or line break,
// and what was read survives being written and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rtl/TextLines.h"
#include "socketclient/uMsgClientInfo.h"
#include "socketclient/uMsgConst.h"
#include "socketclient/uSocketClient.h"
#include "socketclient/uSocketMsg.h"

namespace {

bool Clean(const std::u16string& aValue) {
  return aValue.find_first_of(u"\r\n\x1D") == std::u16string::npos;
}

void Check(bool aHolds) {
  if (!aHolds) std::abort();
}

std::u16string FuzzText(const std::uint8_t* aData, std::size_t aSize) {
  std::u16string out;
  out.reserve(aSize / 2);
  for (std::size_t i = 0; i + 1 < aSize; i += 2) {
    // Fold most units onto a small alphabet so that keys, "=" and breaks meet.
    const auto unit = static_cast<char16_t>(aData[i] | (aData[i + 1] << 8));
    static constexpr char16_t kAlphabet[] = u"GUIDHostNameBodyFromClientID=\r\n\x1D\x1F;x";
    out.push_back(aData[i + 1] < 0xF0 ? kAlphabet[unit % (sizeof kAlphabet / sizeof kAlphabet[0] - 1)] : unit);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::u16string text = FuzzText(aData, aSize);

  // The readers cut in one pass; the cut must be the one of the text with its separators replaced.
  const std::u16string_view separator(&kr::MsgSeparator, 1);
  Check(kr::SplitLinesAt(text, kr::MsgSeparator, kr::TSeparatorBreak::AsCRLF) ==
        kr::SplitLines(kr::ReplaceAll(text, separator, u"\r\n")));
  Check(kr::SplitLinesAt(text, kr::MsgSeparator, kr::TSeparatorBreak::AsLF) ==
        kr::SplitLines(kr::ReplaceAll(text, separator, u"\n")));

  const kr::TSocketMsg msg(text);
  for (const auto* field : {&msg.FromClientID, &msg.FromServiceID, &msg.ToClientIDs, &msg.ToServiceID, &msg.SenderID,
                            &msg.TimeStamps, &msg.Body}) {
    Check(Clean(*field));
    Check(field->size() <= text.size());
  }
  Check(kr::TSocketMsg(msg.Text()) == msg);

  kr::TMsgClientInfo entry;
  entry.SetMsgText(text);
  for (const auto* field : {&entry.GUID, &entry.ServiceID, &entry.UserName, &entry.Host, &entry.App, &entry.Name}) {
    Check(Clean(*field));
  }
  kr::TMsgClientInfo again;
  again.SetMsgText(entry.GetMsgText());
  Check(again.GUID == entry.GUID && again.ServiceID == entry.ServiceID && again.UserName == entry.UserName &&
        again.Host == entry.Host && again.App == entry.App && again.Name == entry.Name);

  // The directory commands, as the transport hands them over.
  static kr::TSocketClient client;
  static kr::TVxSocket socket(kr::platform::CreateClientSocket());
  client.OnRead(&client, socket, u'L', text);
  std::size_t breaks = 0;
  for (const char16_t c : text) breaks += (c == u'\r' || c == u'\n' || c == kr::MsgSeparator || c == kr::MsgListSeparator);
  Check(client.Users().size() <= breaks + 1);
  const std::size_t before = client.Users().size();
  client.OnRead(&client, socket, u'C', text);
  client.OnRead(&client, socket, u'D', text);
  Check(client.Users().size() == before);  // "D" of the same text removes the first entry of that GUID
  return 0;
}
