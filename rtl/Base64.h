// Base64 (RFC 4648, with padding): binary content as text that no text form of ours cuts or changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kr {

std::string Base64Encode(std::string_view aBytes);
// The bytes, or nothing when aText is not padded base64 (blanks and line breaks are not allowed).
std::optional<std::string> Base64Decode(std::string_view aText);

}  // namespace kr
