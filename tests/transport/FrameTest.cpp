#include <gtest/gtest.h>

#include "rtl/Exceptions.h"
#include "tests/transport/FrameBytes.h"

namespace kr::test {
namespace {

struct TFrameCase {
  friend void PrintTo(const TFrameCase& aCase, std::ostream* aOut) { *aOut << aCase.Name; }
  const char* Name;
  char16_t Cmd;
  std::u16string A;
  bool Internal;
  TBytes Expected;
};

class BuildFrameBytes : public ::testing::TestWithParam<TFrameCase> {};

TEST_P(BuildFrameBytes, MatchesTheWire) {
  const auto& c = GetParam();
  EXPECT_EQ(BuildFrame(c.Cmd, c.A, c.Internal), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, BuildFrameBytes,
    ::testing::Values(
        TFrameCase{"DataCommand", u'M', u"abc", false, Bytes({0x02, 0x05, 0, 0, 0, 0x10, 0x4D, 0x61, 0x62, 0x63})},
        TFrameCase{"EmptyLogin", u'L', u"", true, Bytes({0x02, 0x02, 0, 0, 0, 0x05, 0x4C})},
        TFrameCase{"LengthCountsBytes", u'M', u"\u00E9", false, Bytes({0x02, 0x04, 0, 0, 0, 0x10, 0x4D, 0xC3, 0xA9})},
        TFrameCase{"NonAsciiCommand", u'\u20AC', u"", false, Bytes({0x02, 0x04, 0, 0, 0, 0x10, 0xE2, 0x82, 0xAC})}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST(BuildFrame, LengthIsLittleEndianForLargePayloads) {
  const std::u16string a(0x12345 - 2, u'x');
  const TBytes frame = BuildFrame(u'M', a, false);
  ASSERT_EQ(frame.size(), 5u + 0x12345);
  EXPECT_EQ(TBytes(frame.begin(), frame.begin() + 5), Bytes({0x02, 0x45, 0x23, 0x01, 0x00}));
}

TEST(BuildFrame, RefusesPayloadsTheLengthFieldCannotHold) {
  EXPECT_EQ(CheckedFrameSize(2147483647u), 2147483652u);
  try {
    CheckedFrameSize(2147483648u);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "The message size is too large");
  }
}

}  // namespace
}  // namespace kr::test
