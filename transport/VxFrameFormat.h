// The wire format, in one place. Every byte on the connection belongs to a frame:
//
//   +-------+----------------------+---------------------------------------------+
//   | 0x02  | length N (int32, LE) | N bytes of UTF-8: kind, command, argument    |
//   +-------+----------------------+---------------------------------------------+
//
// The payload's first character is the kind (internal command or data command), the second the command
// character, the rest the argument text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kr::vx {

inline constexpr std::uint8_t kIdent = 0x02;
inline constexpr std::size_t kHeaderSize = 5;
inline constexpr char16_t kInternalKind = u'\x05';
inline constexpr char16_t kDataKind = u'\x10';
// The largest payload the length field can announce.
inline constexpr std::size_t kMaxPayloadSize = 2147483647;
// The receiver's default limit for one inbound frame's payload.
inline constexpr std::size_t kDefaultMaxFrameSize = 64u << 20;

// Internal commands of the login handshake.
inline constexpr char16_t kLoginRequest = u'L';
inline constexpr char16_t kLoginAccepted = u'A';
inline constexpr char16_t kLoginRefused = u'R';

inline void PutInt32LE(std::uint8_t* aOut, std::int32_t aValue) {
  const auto v = static_cast<std::uint32_t>(aValue);
  aOut[0] = static_cast<std::uint8_t>(v);
  aOut[1] = static_cast<std::uint8_t>(v >> 8);
  aOut[2] = static_cast<std::uint8_t>(v >> 16);
  aOut[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::int32_t GetInt32LE(const std::uint8_t* aIn) {
  return static_cast<std::int32_t>(std::uint32_t{aIn[0]} | (std::uint32_t{aIn[1]} << 8) |
                                   (std::uint32_t{aIn[2]} << 16) | (std::uint32_t{aIn[3]} << 24));
}

}  // namespace kr::vx
