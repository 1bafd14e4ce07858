// Byte helpers for the transport's tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "transport/VxFrame.h"

namespace kr::test {

using TBytes = std::vector<std::uint8_t>;

inline TBytes Bytes(std::initializer_list<int> aValues) {
  TBytes out;
  for (int v : aValues) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

inline TBytes Concat(std::initializer_list<TBytes> aParts) {
  TBytes out;
  for (const auto& part : aParts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A frame around raw payload bytes, whatever they are.
inline TBytes RawFrame(const TBytes& aPayload) {
  TBytes out{0x02, 0, 0, 0, 0};
  vx::PutInt32LE(out.data() + 1, static_cast<std::int32_t>(aPayload.size()));
  out.insert(out.end(), aPayload.begin(), aPayload.end());
  return out;
}

inline TBytes DataFrame(char16_t aCmd, const std::u16string& aA) { return BuildFrame(aCmd, aA, false); }
inline TBytes InternalFrame(char16_t aCmd, const std::u16string& aA) { return BuildFrame(aCmd, aA, true); }

}  // namespace kr::test
