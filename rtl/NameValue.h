// Reading text as lines of "name=value", the way stored files and message texts are read: a line ends at
// CR LF, a lone CR or a lone LF (a break at the very end starts no further line); a name is the text before
// the first "=" and the value everything after it, neither trimmed; names match without regard to the case
// of ASCII letters, and of two lines with the same name the first counts. Lines without "=" are no entries.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace kr {

// Calls aLine for every line of aText, in order, each one without its break.
void ForEachLine(std::u16string_view aText, const std::function<void(std::u16string_view aLine)>& aLine);

// True when a and b are equal but for the case of ASCII letters.
bool SameText(std::u16string_view a, std::u16string_view b) noexcept;

// Splits aLine at its first "=": false when it has none.
bool SplitNameValue(std::u16string_view aLine, std::u16string_view& aName, std::u16string_view& aValue) noexcept;

// The value of the first line of aText named aName, or nothing.
std::optional<std::u16string_view> FindValue(std::u16string_view aText, std::u16string_view aName);

}  // namespace kr
