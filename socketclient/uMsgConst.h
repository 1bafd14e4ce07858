// The separators of the envelope, entry and directory-list texts.
#pragma once

namespace kr {

// Ends every item (key, "=", value) of an envelope text and of a directory entry text: the group separator.
inline constexpr char16_t MsgSeparator = u'\x1D';
// Separates the entry texts of a directory list (command "L"): the unit separator.
inline constexpr char16_t MsgListSeparator = u'\x1F';

}  // namespace kr
