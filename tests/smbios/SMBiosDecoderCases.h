// Checks a decoder against a table of codes and expected texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace kr::smbios::test {

struct TDecoderCase {
  std::uint32_t code;
  const char* text;
};

template <class TText>
void ExpectDecodes(const char* aName, const std::function<TText(std::uint32_t)>& aDecode,
                   std::initializer_list<TDecoderCase> aCases) {
  for (const TDecoderCase& c : aCases) {
    const std::string expected(c.text);
    EXPECT_EQ(aDecode(c.code), TText(expected.begin(), expected.end())) << aName << " code " << std::hex << c.code;
  }
}

}  // namespace kr::smbios::test
