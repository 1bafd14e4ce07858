// The -s keywords: one value of the table each, under the names dmidecode users know.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "smbios/uSMBIOS.h"

namespace kr::krsmbios {

struct TStringKeyword {
  std::string_view Name;
  // One entry per structure of the keyword's type, in table order; UTF-8; empty where the structure holds
  // no value.
  std::vector<std::string> (*Values)(const smbios::TSMBios&);
};

std::span<const TStringKeyword> StringKeywords();
// Null for a name that is not a keyword.
const TStringKeyword* FindStringKeyword(std::string_view aName);

// The keyword's non-empty values. Throws EToolError when the table has none.
std::vector<std::string> KeywordValues(const smbios::TSMBios& aBios, const TStringKeyword& aKeyword);

}  // namespace kr::krsmbios
