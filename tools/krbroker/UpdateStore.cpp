#include "tools/krbroker/UpdateStore.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr::broker {

namespace {
bool IsPlainFileName(const std::u16string& aName) {
  if (aName.empty() || aName == u"." || aName == u"..") return false;
  return std::none_of(aName.begin(), aName.end(), [](char16_t c) { return c == u'/' || c == u'\\' || c == u':' || c < 32; });
}
}  // namespace

std::optional<std::string> TUpdateStore::Find(const std::u16string& aName, std::string& aWhy) const {
  if (FFolder.empty()) {
    aWhy = "no updates folder";
    return std::nullopt;
  }
  if (!IsPlainFileName(aName)) {
    aWhy = "not a plain file name";
    return std::nullopt;
  }
  std::error_code error;
  const std::filesystem::path file = FFolder / std::filesystem::path(Utf16ToUtf8(aName));
  // A link may point anywhere: what is served must lie in the folder itself.
  const auto folder = std::filesystem::canonical(FFolder, error);
  const auto target = std::filesystem::canonical(file, error);
  if (error || target.parent_path() != folder || !std::filesystem::is_regular_file(target)) {
    aWhy = "no such update";
    return std::nullopt;
  }
  if (std::filesystem::file_size(target, error) > kMaxUpdateSize || error) {
    aWhy = "update too large";
    return std::nullopt;
  }
  std::ifstream in(target, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    aWhy = "cannot read the update";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace kr::broker
