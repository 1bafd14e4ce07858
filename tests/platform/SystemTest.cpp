// Facts of the running system; what they are depends on the machine, so the tests check their form.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>

#include "platform/System.h"

namespace kr::test {
namespace {

using namespace kr::platform;

TEST(System, NamesTheMachineAndTheUser) {
  EXPECT_FALSE(ComputerName().empty());
  EXPECT_FALSE(UserName().empty());
  EXPECT_EQ(ComputerName().find(u'\0'), std::u16string::npos);
  EXPECT_EQ(UserName().find(u'\0'), std::u16string::npos);
}

TEST(System, TheModuleOfCodeInThisProgramIsTheExecutable) {
  const std::u16string exe = ExecutablePath();
  EXPECT_NE(exe.find(u"kr_test_platform"), std::u16string::npos);
  // The tests link the platform statically: its code lives in the executable.
  EXPECT_EQ(ModuleFileName(reinterpret_cast<const void*>(&ExecutablePath)), exe);
}

TEST(System, NewGuidsAreRandomVersionFourAndDiffer) {
  std::set<std::array<std::uint8_t, 16>> seen;
  for (int i = 0; i < 100; ++i) {
    const TGuidBytes g = NewGuid();
    EXPECT_EQ(g.Data3 >> 12, 4) << "version";
    EXPECT_EQ(g.Data4[0] & 0xC0, 0x80) << "variant";
    std::array<std::uint8_t, 16> bytes{};
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<std::uint8_t>(g.Data1 >> (8 * k));
    bytes[4] = static_cast<std::uint8_t>(g.Data2);
    bytes[5] = static_cast<std::uint8_t>(g.Data2 >> 8);
    bytes[6] = static_cast<std::uint8_t>(g.Data3);
    bytes[7] = static_cast<std::uint8_t>(g.Data3 >> 8);
    for (int k = 0; k < 8; ++k) bytes[8 + k] = g.Data4[k];
    EXPECT_TRUE(seen.insert(bytes).second);
  }
}

TEST(System, LocalTimeKeepsTheMillisecondsAndAgreesWithTheCLibrary) {
  using namespace std::chrono;
  const auto at = sys_days{year{2024} / 3 / 1} + hours{12} + minutes{34} + seconds{56} + milliseconds{789};
  const TLocalTime local = LocalTime(at);
  const std::time_t t = system_clock::to_time_t(floor<seconds>(at));
  const std::tm expected = *std::localtime(&t);
  EXPECT_EQ(local.Year, expected.tm_year + 1900);
  EXPECT_EQ(local.Month, expected.tm_mon + 1);
  EXPECT_EQ(local.Day, expected.tm_mday);
  EXPECT_EQ(local.Hour, expected.tm_hour);
  EXPECT_EQ(local.Minute, expected.tm_min);
  EXPECT_EQ(local.Second, expected.tm_sec);
  EXPECT_EQ(local.Millisecond, 789);
}

TEST(System, ErrorTextOfAnUnknownCodeIsStillAText) { EXPECT_FALSE(ErrorText(-12345678).empty()); }

}  // namespace
}  // namespace kr::test
