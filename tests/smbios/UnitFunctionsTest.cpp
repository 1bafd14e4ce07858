#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "smbios/SMBiosUnitFunctions.h"

namespace kr::smbios {
namespace {

TEST(SMBiosBits, BitFunctions) {
  EXPECT_TRUE(BitIsSet(0x80, 7));
  EXPECT_FALSE(BitIsSet(0x7F, 7));
  EXPECT_TRUE(BitIsSet(0x80000000u, 31));
  EXPECT_FALSE(BitIsSet(0xFFFFFFFFu, 32));  // no bit 32: no undefined shift

  EXPECT_EQ(WithBit(0x89, 7, false), 0x09u);
  EXPECT_EQ(WithBit(0x09, 7, true), 0x89u);
  EXPECT_EQ(WithBit(0x89, 7, true), 0x89u);
  EXPECT_EQ(WithBit(0, 31, true), 0x80000000u);

  EXPECT_EQ(BitField(0xC000, 15, 14), 3u);
  EXPECT_EQ(BitField(0x85, 6, 0), 0x05u);
  EXPECT_EQ(BitField(0x6E, 7, 5), 3u);
  EXPECT_EQ(BitField(0xFFFFFFFFu, 31, 0), 0xFFFFFFFFu);
  EXPECT_EQ(BitField(0xFF, 3, 4), 0u);  // high below low
}

TEST(SMBiosBits, ByteToBitsIsMostSignificantFirst) {
  EXPECT_EQ(ByteToBits(0), "00000000");
  EXPECT_EQ(ByteToBits(5), "00000101");
  EXPECT_EQ(ByteToBits(0x80), "10000000");
  EXPECT_EQ(ByteToBits(0xFF), "11111111");
}

TEST(SMBiosFindPattern, Cases) {
  const std::vector<std::uint8_t> buffer = {'a', '_', 'S', 'M', '_', 'x', '_', 'S', 'M', '_'};
  const std::vector<std::uint8_t> sm = {'_', 'S', 'M', '_'};
  EXPECT_EQ(FindPattern(sm, buffer, 0), 1);
  EXPECT_EQ(FindPattern(sm, buffer, 2), 6);
  EXPECT_EQ(FindPattern(sm, buffer, 6), 6);   // the last index at which it fits
  EXPECT_EQ(FindPattern(sm, buffer, 7), -1);  // beyond it
  EXPECT_EQ(FindPattern(sm, buffer, -1), -1);
  EXPECT_EQ(FindPattern({}, buffer, 0), -1);
  EXPECT_EQ(FindPattern(buffer, sm, 0), -1);  // pattern longer than buffer
  EXPECT_EQ(FindPattern(sm, sm, 0), 0);
}

TEST(SMBiosStringFromSet, ReadsNthStringAndNeverLeavesTheBuffer) {
  // A 2-byte area, then the set "one", "two", end.
  const std::string raw("xx" "one\0two\0\0", 12);
  const std::vector<std::uint8_t> t(raw.begin(), raw.end());
  struct Case {
    std::int64_t offset, number;
    const char* expected;
  };
  const Case cases[] = {
      {2, 1, "one"}, {2, 2, "two"}, {2, 0, ""}, {2, -1, ""},
      {2, 3, ""},     // beyond the set: the empty string that ends it
      {2, 200, ""},   // far beyond
      {-1, 1, ""},    // offset before the buffer
      {12, 1, ""},    // offset at the end
      {1000, 1, ""},  // far past it
  };
  for (const Case& c : cases)
    EXPECT_EQ(StringFromSet(t, c.offset, c.number), c.expected) << c.offset << "/" << c.number;

  // A set whose last string runs into the end of the buffer without its zero.
  const std::vector<std::uint8_t> cut = {'a', 0, 'b', 'c'};
  EXPECT_EQ(StringFromSet(cut, 0, 1), "a");
  EXPECT_EQ(StringFromSet(cut, 0, 2), "");
  EXPECT_EQ(StringFromSet(cut, 0, 3), "");
  // A string ending exactly at the buffer's end, no closing zero for the set.
  const std::vector<std::uint8_t> noEnd = {'a', 0};
  EXPECT_EQ(StringFromSet(noEnd, 0, 1), "a");
  EXPECT_EQ(StringFromSet(noEnd, 0, 2), "");
}

TEST(SMBiosStringFromSet, ReturnsBytesAsStored) {
  const std::vector<std::uint8_t> t = {' ', ' ', 0xC4, 0x41, 0, 0};
  EXPECT_EQ(StringFromSet(t, 0, 1), std::string("  \xC4\x41"));
}

}  // namespace
}  // namespace kr::smbios
