// Loading a library by its file name and finding its exports by name, as a host of KR_MsgClient does.
#pragma once

#include <memory>
#include <string>

namespace kr::platform {

class TDynamicLibrary {
 public:
  // Loads the library at aPath (every symbol resolved now, kept to itself). Throws EOSError with the
  // system's text when it cannot.
  static std::unique_ptr<TDynamicLibrary> Load(const std::u16string& aPath);
  virtual ~TDynamicLibrary() = default;  // hands the library back to the system

  // The address of the export aName, or null.
  virtual void* Symbol(const char* aName) const = 0;
};

}  // namespace kr::platform
