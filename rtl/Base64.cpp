#include "rtl/Base64.h"

#include <array>

namespace kr {

namespace {
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<signed char, 256> DecodeTable() {
  std::array<signed char, 256> table{};
  table.fill(-1);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kDigits[i])] = static_cast<signed char>(i);
  return table;
}
constexpr auto kValues = DecodeTable();
}  // namespace

std::string Base64Encode(std::string_view aBytes) {
  std::string out;
  out.reserve((aBytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= aBytes.size(); i += 3) {
    const auto v = (static_cast<unsigned>(static_cast<unsigned char>(aBytes[i])) << 16) |
                   (static_cast<unsigned>(static_cast<unsigned char>(aBytes[i + 1])) << 8) |
                   static_cast<unsigned char>(aBytes[i + 2]);
    out += {kDigits[v >> 18], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], kDigits[v & 63]};
  }
  if (const std::size_t rest = aBytes.size() - i) {
    unsigned v = static_cast<unsigned>(static_cast<unsigned char>(aBytes[i])) << 16;
    if (rest == 2) v |= static_cast<unsigned>(static_cast<unsigned char>(aBytes[i + 1])) << 8;
    out += {kDigits[v >> 18], kDigits[(v >> 12) & 63], rest == 2 ? kDigits[(v >> 6) & 63] : '=', '='};
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view aText) {
  if (aText.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(aText.size() / 4 * 3);
  for (std::size_t i = 0; i < aText.size(); i += 4) {
    const bool last = i + 4 == aText.size();
    const std::size_t padding = last ? (aText[i + 3] == '=' ? (aText[i + 2] == '=' ? 2 : 1) : 0) : 0;
    unsigned v = 0;
    for (std::size_t k = 0; k < 4 - padding; ++k) {
      const signed char digit = kValues[static_cast<unsigned char>(aText[i + k])];
      if (digit < 0) return std::nullopt;
      v |= static_cast<unsigned>(digit) << (18 - 6 * k);
    }
    out += static_cast<char>(v >> 16);
    if (padding < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

}  // namespace kr
