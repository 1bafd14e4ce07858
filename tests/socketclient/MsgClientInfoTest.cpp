// The directory entry's text form, both ways.
#include <gtest/gtest.h>

#include <string>

#include "rtl/Utf.h"
#include "socketclient/uMsgClientInfo.h"
#include "socketclient/uMsgConst.h"

namespace kr {
namespace {

const std::u16string S(1, MsgSeparator);

TMsgClientInfo Entry(std::u16string aGUID, std::u16string aServiceID, std::u16string aUserName, std::u16string aHost,
                     std::u16string aApp, std::u16string aName) {
  TMsgClientInfo e;
  e.GUID = std::move(aGUID), e.ServiceID = std::move(aServiceID), e.UserName = std::move(aUserName);
  e.Host = std::move(aHost), e.App = std::move(aApp), e.Name = std::move(aName);
  return e;
}

void ExpectFields(const TMsgClientInfo& aEntry, const TMsgClientInfo& aExpected, const char* aWhy) {
  EXPECT_EQ(aEntry.GUID, aExpected.GUID) << aWhy;
  EXPECT_EQ(aEntry.ServiceID, aExpected.ServiceID) << aWhy;
  EXPECT_EQ(aEntry.UserName, aExpected.UserName) << aWhy;
  EXPECT_EQ(aEntry.Host, aExpected.Host) << aWhy;
  EXPECT_EQ(aEntry.App, aExpected.App) << aWhy;
  EXPECT_EQ(aEntry.Name, aExpected.Name) << aWhy;
}

TEST(MsgClientInfo, WorkedExampleByteForByteAndBack) {
  const TMsgClientInfo entry = Entry(u"G1", u"", u"", u"PC7", u"Host.exe", u"user1");
  const std::u16string text = entry.GetMsgText();
  EXPECT_EQ(text.size(), 41u);
  const std::string expected = {0x47, 0x55, 0x49, 0x44, 0x3D, 0x47, 0x31, 0x1D, 0x48, 0x6F, 0x73, 0x74, 0x3D, 0x50,
                                0x43, 0x37, 0x1D, 0x41, 0x70, 0x70, 0x3D, 0x48, 0x6F, 0x73, 0x74, 0x2E, 0x65, 0x78,
                                0x65, 0x1D, 0x4E, 0x61, 0x6D, 0x65, 0x3D, 0x75, 0x73, 0x65, 0x72, 0x31, 0x1D};
  EXPECT_EQ(Utf16ToUtf8(text), expected);

  TMsgClientInfo read = Entry(u"x", u"x", u"x", u"x", u"x", u"x");
  read.SetMsgText(text);
  ExpectFields(read, entry, "read back");
}

TEST(MsgClientInfo, GetMsgTextWritesFieldsInOrderAndOnlyCrLfPairsBecomeSeparators) {
  EXPECT_EQ(TMsgClientInfo().GetMsgText(), u"");
  EXPECT_EQ(Entry(u"1", u"2", u"3", u"4", u"5", u"6").GetMsgText(),
            u"GUID=1" + S + u"ServiceID=2" + S + u"UserName=3" + S + u"Host=4" + S + u"App=5" + S + u"Name=6" + S);
  EXPECT_EQ(Entry(u"", u"", u"", u"", u"a=b.exe", u"").GetMsgText(), u"App=a=b.exe" + S);
  EXPECT_EQ(Entry(u"", u"", u"", u"a\r\nb", u"", u"").GetMsgText(), u"Host=a" + S + u"b" + S);
  EXPECT_EQ(Entry(u"", u"", u"", u"a\nb\rc", u"", u"").GetMsgText(), u"Host=a\nb\rc" + S);
  EXPECT_EQ(Entry(u"", u"", u"", u"a\r", u"", u"").GetMsgText(), u"Host=a\r" + S);
}

TEST(MsgClientInfo, SetMsgTextFollowsTheItemRules) {
  struct TCase {
    const char* Why;
    std::u16string Text;
    TMsgClientInfo Expected;
  };
  const TCase cases[] = {
      {"empty text empties all", u"", TMsgClientInfo()},
      {"any order of items", u"Name=n" + S + u"GUID=g" + S + u"ServiceID=s" + S, Entry(u"g", u"s", u"", u"", u"", u"n")},
      {"inner = kept", u"App=a=b.exe" + S, Entry(u"", u"", u"", u"", u"a=b.exe", u"")},
      {"key case ignored", u"host=PC7" + S + u"USERNAME=u" + S, Entry(u"", u"", u"u", u"PC7", u"", u"")},
      {"blank before = matches nothing", u"Host =PC7" + S, TMsgClientInfo()},
      {"first of a key wins", u"GUID=A" + S + u"GUID=B" + S, Entry(u"A", u"", u"", u"", u"", u"")},
      {"CR LF breaks", u"GUID=g\r\nHost=h\r\n", Entry(u"g", u"", u"", u"h", u"", u"")},
      {"lone LF cuts a value", u"Host=a\nb" + S, Entry(u"", u"", u"", u"a", u"", u"")},
      {"CR before a separator leaves an empty line", u"GUID=g\r" + S + u"Host=h", Entry(u"g", u"", u"", u"h", u"", u"")},
      {"blanks kept", u"Name= u " + S, Entry(u"", u"", u"", u"", u"", u" u ")},
      {"junk only", S + u"junk" + S + S + u"=x", TMsgClientInfo()},
  };
  for (const auto& c : cases) {
    TMsgClientInfo entry = Entry(u"old", u"old", u"old", u"old", u"old", u"old");
    entry.SetMsgText(c.Text);
    ExpectFields(entry, c.Expected, c.Why);
  }
}

}  // namespace
}  // namespace kr
