// File-name parts of a path text.
#pragma once

#include <string>
#include <string_view>

namespace kr {

// The file name part of aPath: everything after its last path or drive separator ("/", "\" or ":"), the
// whole text when it has none.
std::u16string ExtractFileName(std::u16string_view aPath);

}  // namespace kr
