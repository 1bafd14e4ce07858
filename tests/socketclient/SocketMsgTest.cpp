// The envelope's text form, both ways, and its time-stamp trail.
#include <gtest/gtest.h>

#include <string>

#include "rtl/Utf.h"
#include "socketclient/uMsgConst.h"
#include "socketclient/uSocketMsg.h"

namespace kr {
namespace {

const std::u16string S(1, MsgSeparator);

std::string Hex(const std::string& aBytes) {
  static const char* const kDigits = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char b : aBytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

TEST(SocketMsg, PingOfTheWorkedExampleByteForByte) {
  TSocketMsg msg(u"");
  msg.FromClientID = u"A1";
  msg.ToServiceID = u"KR_BROKER";
  msg.SenderID = u"7";
  msg.AddTimeStamp(u"Ping", {9, 5, 3, 42});
  EXPECT_EQ(msg.TimeStamps, u"Ping=32703042");
  msg.Body = u"PING";

  const std::u16string text = msg.Text();
  EXPECT_EQ(text.size(), 84u);
  EXPECT_EQ(Hex(Utf16ToUtf8(text)),
            "46 72 6F 6D 43 6C 69 65 6E 74 49 44 3D 41 31 1D 54 6F 53 65 72 76 69 63 65 49 44 3D 4B 52 5F 42 52 4F 4B "
            "45 52 1D 53 65 6E 64 65 72 49 44 3D 37 1D 54 69 6D 65 53 74 61 6D 70 73 3D 50 69 6E 67 3D 33 32 37 30 33 "
            "30 34 32 1D 42 6F 64 79 3D 50 49 4E 47 1D");
  EXPECT_EQ(TSocketMsg(text), msg);

  msg.AddTimeStamp(u"X", {9, 5, 3, 50});
  EXPECT_EQ(msg.TimeStamps, u"Ping=32703042;X=32703050");
}

TEST(SocketMsg, ThreeFieldConstructorLeavesTheOthersEmpty) {
  const TSocketMsg msg(u"from", u"to1,to2", u"body");
  TSocketMsg expected;
  expected.FromClientID = u"from";
  expected.ToClientIDs = u"to1,to2";
  expected.Body = u"body";
  EXPECT_EQ(msg, expected);
}

TEST(SocketMsg, TextWritesNonEmptyFieldsInOrderAndMapsLineBreaks) {
  struct TCase {
    const char* Why;
    TSocketMsg Msg;
    std::u16string Text;
  };
  TSocketMsg all;
  all.FromClientID = u"1", all.FromServiceID = u"2", all.ToClientIDs = u"3", all.ToServiceID = u"4";
  all.SenderID = u"5", all.TimeStamps = u"6", all.Body = u"7";
  const TCase cases[] = {
      {"all empty", TSocketMsg(), u""},
      {"only body", TSocketMsg(u"", u"", u"x"), u"Body=x" + S},
      {"every field, declaration order", all,
       u"FromClientID=1" + S + u"FromServiceID=2" + S + u"ToClientIDs=3" + S + u"ToServiceID=4" + S + u"SenderID=5" +
           S + u"TimeStamps=6" + S + u"Body=7" + S},
      {"no escaping of = or separator", TSocketMsg(u"", u"", u"a=b" + S + u"c"), u"Body=a=b" + S + u"c" + S},
      {"CR dropped", TSocketMsg(u"", u"", u"a\rb"), u"Body=ab" + S},
      {"CR LF and lone LF become separators", TSocketMsg(u"", u"", u"a\r\nb\nc"), u"Body=a" + S + u"b" + S + u"c" + S},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Msg.Text(), c.Text) << c.Why;
}

TEST(SocketMsg, ParsingFollowsTheItemRules) {
  struct TCase {
    const char* Why;
    std::u16string Text;
    std::u16string FromClientID;
    std::u16string Body;
  };
  const TCase cases[] = {
      {"empty text", u"", u"", u""},
      {"inner = kept", u"Body=a=b" + S, u"", u"a=b"},
      {"separator cuts the value", u"Body=x" + S + u"y" + S, u"", u"x"},
      {"key case ignored", u"body=x" + S + u"FROMCLIENTID=c" + S, u"c", u"x"},
      {"blank before = matches nothing", u"Body =x" + S, u"", u""},
      {"blanks around the value kept", u"Body= x " + S, u"", u" x "},
      {"first of a key wins", u"Body=1" + S + u"Body=2" + S, u"", u"1"},
      {"CR LF breaks", u"FromClientID=c\r\nBody=x\r\n", u"c", u"x"},
      {"lone CR breaks", u"FromClientID=c\rBody=x", u"c", u"x"},
      {"lone LF breaks", u"FromClientID=c\nBody=x", u"c", u"x"},
      {"CR before a separator is one break", u"FromClientID=c\r" + S + u"Body=x", u"c", u"x"},
      {"no separator at the end", u"Body=x", u"", u"x"},
      {"empty value", u"Body=" + S, u"", u""},
      {"junk around", S + S + u"junk" + S + u"=v" + S + u"Body=x" + S + S, u"", u"x"},
      {"a piece behind a cut is a line of its own", u"Body=x" + S + u"FromClientID=y" + S, u"y", u"x"},
  };
  for (const auto& c : cases) {
    const TSocketMsg msg(c.Text);
    EXPECT_EQ(msg.FromClientID, c.FromClientID) << c.Why;
    EXPECT_EQ(msg.Body, c.Body) << c.Why;
    EXPECT_EQ(msg.ToServiceID, u"") << c.Why;
  }
}

TEST(SocketMsg, TimeStampsSpanTheDayAndAlwaysCarryTheirNumber) {
  TSocketMsg msg;
  msg.AddTimeStamp(u"Start", {0, 0, 0, 0});
  msg.AddTimeStamp(u"End", {23, 59, 59, 999});
  msg.AddTimeStamp(u"", {0, 0, 1, 5});
  EXPECT_EQ(msg.TimeStamps, u"Start=0;End=86399999;=1005");

  TSocketMsg empty;
  empty.AddTimeStamp(u"", {0, 0, 0, 7});
  EXPECT_EQ(empty.TimeStamps, u"=7");
}

TEST(SocketMsg, TimeStampFromTheWallClockIsAPlainNumberOfTheDay) {
  TSocketMsg msg;
  msg.AddTimeStamp(u"Ping");
  const std::string trail = Utf16ToUtf8(msg.TimeStamps);
  ASSERT_EQ(trail.rfind("Ping=", 0), 0u);
  const std::string digits = trail.substr(5);
  ASSERT_FALSE(digits.empty());
  EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_TRUE(digits == "0" || digits[0] != '0');
  EXPECT_LE(std::stol(digits), 86399999);
}

}  // namespace
}  // namespace kr
