// Line lists of text, as the run-time's string lists read and write them: lines cut at CR LF, lone CR or
// lone LF, and "name=value" lines looked up by name. The envelope and directory texts are built on these.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kr {

// Cuts aText into lines. A line ends at a CR LF pair, at a lone CR or at a lone LF; a break at the very end
// starts no further line, two breaks in a row give an empty line, and the empty text has no line at all.
// The views point into aText.
std::vector<std::u16string_view> SplitLines(std::u16string_view aText);

// What a separator character stands for when a text of separated items is cut into lines.
enum class TSeparatorBreak {
  AsLF,    // an LF: a CR right before it pairs with it into one break
  AsCRLF,  // a CR LF pair of its own: always exactly one break
};

// Cuts aText in one pass exactly as SplitLines cuts the text that replacing every aSeparator by LF (AsLF) or
// by CR LF (AsCRLF) gives, without building that text. The views point into aText.
std::vector<std::u16string_view> SplitLinesAt(std::u16string_view aText, char16_t aSeparator, TSeparatorBreak aAs);

// Every occurrence of aFrom (not empty) replaced by aTo, scanning left to right without overlap.
std::u16string ReplaceAll(std::u16string_view aText, std::u16string_view aFrom, std::u16string_view aTo);

// Equal when they differ at most in the letter case of the ASCII letters A to Z.
bool SameTextAscii(std::u16string_view aLeft, std::u16string_view aRight) noexcept;

// For each of aNames, the value of the first line whose name (the text before its first "=") equals it,
// letter case aside: everything after that "=" up to the end of the line, nothing trimmed. aValues[i] gets
// the value for aNames[i], the empty text when no line has that name. Lines without "=" are skipped.
// REQUIRES: aValues.size() == aNames.size().
// aFound[i], when given, tells whether a line had the name aNames[i] (an empty value still counts).
void ReadNameValues(const std::vector<std::u16string_view>& aLines, std::span<const std::u16string_view> aNames,
                    std::span<std::u16string> aValues, std::span<bool> aFound = {});

}  // namespace kr
