#include "TypeSelection.h"

#include <array>
#include <charconv>
#include <string>

#include "Errors.h"

namespace kr::krsmbios {
namespace {

// The groups people know from dmidecode's type keywords.
constexpr unsigned char kBios[] = {0, 13};
constexpr unsigned char kSystem[] = {1, 12, 15, 23, 32};
constexpr unsigned char kBaseboard[] = {2, 10, 41};
constexpr unsigned char kChassis[] = {3};
constexpr unsigned char kProcessor[] = {4};
constexpr unsigned char kMemory[] = {5, 6, 16, 17};
constexpr unsigned char kCache[] = {7};
constexpr unsigned char kConnector[] = {8};
constexpr unsigned char kSlot[] = {9};

constexpr std::array<TTypeKeyword, 9> kKeywords = {{
    {"bios", kBios},
    {"system", kSystem},
    {"baseboard", kBaseboard},
    {"chassis", kChassis},
    {"processor", kProcessor},
    {"memory", kMemory},
    {"cache", kCache},
    {"connector", kConnector},
    {"slot", kSlot},
}};

bool ParseTypeNumber(std::string_view aText, unsigned& aType) {
  int base = 10;
  if (aText.size() > 2 && aText[0] == '0' && (aText[1] == 'x' || aText[1] == 'X')) {
    aText.remove_prefix(2);
    base = 16;
  }
  const char* end = aText.data() + aText.size();
  const auto [ptr, ec] = std::from_chars(aText.data(), end, aType, base);
  return ec == std::errc() && ptr == end && !aText.empty() && aType <= 255;
}

}  // namespace

std::span<const TTypeKeyword> TypeKeywords() { return kKeywords; }

void AddTypes(std::string_view aValue, TTypeSet& aSet) {
  if (aValue.empty()) throw EUsageError("option -t needs a type");
  std::size_t start = 0;
  while (start <= aValue.size()) {
    const std::size_t comma = aValue.find(',', start);
    const std::string_view item = aValue.substr(start, comma == std::string_view::npos ? comma : comma - start);
    unsigned type = 0;
    bool known = ParseTypeNumber(item, type);
    if (known) {
      aSet.set(type);
    } else {
      for (const TTypeKeyword& k : kKeywords)
        if (k.Name == item) {
          for (unsigned char t : k.Types) aSet.set(t);
          known = true;
        }
    }
    if (!known) throw EUsageError("invalid type '" + std::string(item) + "' for -t");
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

}  // namespace kr::krsmbios
