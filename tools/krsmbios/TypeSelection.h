// The -t selection of structure types: numbers or the familiar type keywords.
#pragma once

#include <bitset>
#include <span>
#include <string_view>

namespace kr::krsmbios {

// Bit t set: type t is selected. No bit set: every type.
using TTypeSet = std::bitset<256>;

inline bool Selected(const TTypeSet& aSet, unsigned aType) { return aSet.none() || aSet.test(aType); }

// Adds what aValue names: a comma-separated list of type numbers (0..255, decimal or 0x hex) and keywords
// (bios, system, baseboard, chassis, processor, memory, cache, connector, slot). Throws EUsageError.
void AddTypes(std::string_view aValue, TTypeSet& aSet);

struct TTypeKeyword {
  std::string_view Name;
  std::span<const unsigned char> Types;
};
std::span<const TTypeKeyword> TypeKeywords();

}  // namespace kr::krsmbios
