// The updates the update service hands out: the files of one folder, asked for by their bare file names.
// Their content travels base64-encoded, since envelope texts cannot carry line breaks or arbitrary bytes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kr::broker {

class TUpdateStore {
 public:
  static constexpr std::uintmax_t kMaxUpdateSize = 16u << 20;

  TUpdateStore() = default;
  explicit TUpdateStore(std::filesystem::path aFolder) : FFolder(std::move(aFolder)) {}

  // The bytes of update aName, or nothing with the reason in aWhy: only a plain file name of the folder
  // qualifies (no folders, no "..", no path of any kind), up to kMaxUpdateSize bytes.
  std::optional<std::string> Find(const std::u16string& aName, std::string& aWhy) const;

 private:
  std::filesystem::path FFolder;
};

}  // namespace kr::broker
