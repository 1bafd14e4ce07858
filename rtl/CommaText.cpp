#include "rtl/CommaText.h"

namespace kr {

namespace {

bool IsBlank(char16_t c) { return c >= 1 && c <= 32; }

}  // namespace

std::vector<std::u16string> SplitCommaText(std::u16string_view aText) {
  if (const std::size_t nul = aText.find(u'\0'); nul != std::u16string_view::npos) aText = aText.substr(0, nul);
  std::vector<std::u16string> items;
  std::size_t p = 0;
  const std::size_t n = aText.size();
  while (p < n && IsBlank(aText[p])) ++p;
  while (p < n) {
    std::u16string item;
    if (aText[p] == u'"') {
      ++p;
      while (p < n) {
        if (aText[p] == u'"') {
          if (p + 1 < n && aText[p + 1] == u'"') {
            item.push_back(u'"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item.push_back(aText[p++]);
      }
    } else {
      const std::size_t start = p;
      while (p < n && aText[p] > u' ' && aText[p] != u',') ++p;
      item.assign(aText.substr(start, p - start));
    }
    items.push_back(std::move(item));
    while (p < n && IsBlank(aText[p])) ++p;
    if (p < n && aText[p] == u',') {
      if (p + 1 == n) items.emplace_back();
      do ++p;
      while (p < n && IsBlank(aText[p]));
    }
  }
  return items;
}

}  // namespace kr
