// Text to integer, with the rules of the run-time library's StrToInt that stored configuration files rely on.
#pragma once

#include <cstdint>
#include <string_view>

namespace kr {

// Accepts leading blanks (spaces), an optional "+" or "-", then decimal digits, or hexadecimal digits behind
// "$", "x", "X", "0x" or "0X". Nothing may follow the digits. Hexadecimal takes up to 32 bits, which wrap to
// the signed range ("$FFFFFFFF" is -1); decimal must fit a signed 32-bit number.
// Anything else raises EConvertError "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::u16string_view aText);

}  // namespace kr
