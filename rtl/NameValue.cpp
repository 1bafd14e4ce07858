#include "rtl/NameValue.h"

namespace kr {

void ForEachLine(std::u16string_view aText, const std::function<void(std::u16string_view aLine)>& aLine) {
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < aText.size()) {
    const char16_t c = aText[i];
    if (c != u'\r' && c != u'\n') {
      ++i;
      continue;
    }
    aLine(aText.substr(start, i - start));
    i += (c == u'\r' && i + 1 < aText.size() && aText[i + 1] == u'\n') ? 2 : 1;
    start = i;
  }
  if (start < aText.size()) aLine(aText.substr(start));
}

bool SameText(std::u16string_view a, std::u16string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char16_t y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool SplitNameValue(std::u16string_view aLine, std::u16string_view& aName, std::u16string_view& aValue) noexcept {
  const std::size_t eq = aLine.find(u'=');
  if (eq == std::u16string_view::npos) return false;
  aName = aLine.substr(0, eq);
  aValue = aLine.substr(eq + 1);
  return true;
}

std::optional<std::u16string_view> FindValue(std::u16string_view aText, std::u16string_view aName) {
  std::optional<std::u16string_view> found;
  ForEachLine(aText, [&](std::u16string_view aLine) {
    std::u16string_view name, value;
    if (!found && SplitNameValue(aLine, name, value) && SameText(name, aName)) found = value;
  });
  return found;
}

}  // namespace kr
