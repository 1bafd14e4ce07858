#include "rtl/TextLines.h"

#include <cassert>

namespace kr {

std::vector<std::u16string_view> SplitLines(std::u16string_view aText) {
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  const std::size_t n = aText.size();
  while (i < n) {
    const char16_t c = aText[i];
    if (c != u'\r' && c != u'\n') {
      ++i;
      continue;
    }
    lines.push_back(aText.substr(start, i - start));
    i += (c == u'\r' && i + 1 < n && aText[i + 1] == u'\n') ? 2 : 1;
    start = i;
  }
  if (start < n) lines.push_back(aText.substr(start));
  return lines;
}

std::vector<std::u16string_view> SplitLinesAt(std::u16string_view aText, char16_t aSeparator, TSeparatorBreak aAs) {
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  const std::size_t n = aText.size();
  while (i < n) {
    const char16_t c = aText[i];
    std::size_t width;
    if (c == aSeparator) {
      width = 1;
    } else if (c == u'\r') {
      const bool paired = i + 1 < n && (aText[i + 1] == u'\n' ||
                                        (aAs == TSeparatorBreak::AsLF && aText[i + 1] == aSeparator));
      width = paired ? 2 : 1;
    } else if (c == u'\n') {
      width = 1;
    } else {
      ++i;
      continue;
    }
    lines.push_back(aText.substr(start, i - start));
    i += width;
    start = i;
  }
  if (start < n) lines.push_back(aText.substr(start));
  return lines;
}

std::u16string ReplaceAll(std::u16string_view aText, std::u16string_view aFrom, std::u16string_view aTo) {
  assert(!aFrom.empty());
  std::u16string out;
  out.reserve(aText.size());
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = aText.find(aFrom, pos);
    if (hit == std::u16string_view::npos) break;
    out.append(aText.substr(pos, hit - pos));
    out.append(aTo);
    pos = hit + aFrom.size();
  }
  out.append(aText.substr(pos));
  return out;
}

namespace {
char16_t AsciiUpper(char16_t c) noexcept { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }
}  // namespace

bool SameTextAscii(std::u16string_view aLeft, std::u16string_view aRight) noexcept {
  if (aLeft.size() != aRight.size()) return false;
  for (std::size_t i = 0; i < aLeft.size(); ++i) {
    if (AsciiUpper(aLeft[i]) != AsciiUpper(aRight[i])) return false;
  }
  return true;
}

void ReadNameValues(const std::vector<std::u16string_view>& aLines, std::span<const std::u16string_view> aNames,
                    std::span<std::u16string> aValues, std::span<bool> aFound) {
  assert(aNames.size() == aValues.size());
  assert(aFound.empty() || aFound.size() == aNames.size());
  std::vector<char> found(aNames.size(), 0);
  std::size_t missing = aNames.size();
  for (auto& value : aValues) value.clear();
  for (bool& f : aFound) f = false;
  // One pass over the lines: the cost is the text's length times the (small, fixed) number of names.
  for (const std::u16string_view line : aLines) {
    if (missing == 0) break;
    const std::size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos) continue;
    const std::u16string_view name = line.substr(0, eq);
    for (std::size_t k = 0; k < aNames.size(); ++k) {
      if (found[k] || !SameTextAscii(name, aNames[k])) continue;
      aValues[k].assign(line.substr(eq + 1));
      found[k] = 1;
      if (!aFound.empty()) aFound[k] = true;
      --missing;
      break;
    }
  }
}

}  // namespace kr
