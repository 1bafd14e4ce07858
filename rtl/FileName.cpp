#include "rtl/FileName.h"

namespace kr {

std::u16string ExtractFileName(std::u16string_view aPath) {
  const std::size_t cut = aPath.find_last_of(u"/\\:");
  return std::u16string(cut == std::u16string_view::npos ? aPath : aPath.substr(cut + 1));
}

}  // namespace kr
