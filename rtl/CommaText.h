// Cutting comma text into items, the way the run-time library's string list reads its CommaText.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kr {

// Items end at a comma and, outside double quotes, at any character of code 1 to 32; such characters around
// items and separators are skipped. An item that begins with a double quote runs to the matching closing
// quote (two quotes inside stand for one; a missing closing quote takes the rest). A comma at the very end
// adds an empty item. A character of code 0 ends the text.
std::vector<std::u16string> SplitCommaText(std::u16string_view aText);

}  // namespace kr
