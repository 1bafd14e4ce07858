#include "platform/DynamicLibrary.h"

#include "platform/System.h"
#include "platform/win32/Win32.h"
#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr::platform {

namespace {

class TWin32Library final : public TDynamicLibrary {
 public:
  explicit TWin32Library(HMODULE aModule) : FModule(aModule) {}
  ~TWin32Library() override { FreeLibrary(FModule); }
  void* Symbol(const char* aName) const override {
    return reinterpret_cast<void*>(GetProcAddress(FModule, aName));
  }

 private:
  HMODULE FModule;
};

}  // namespace

// Windows resolves every import at load time; the DLL's own folder is searched for its dependencies, as it
// is for a library loaded by its full path.
std::unique_ptr<TDynamicLibrary> TDynamicLibrary::Load(const std::u16string& aPath) {
  const std::wstring path = win32::ToWide(aPath);
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) {
    const auto error = static_cast<int>(GetLastError());
    throw EOSError("Cannot load " + Utf16ToUtf8(aPath) + ": " + Utf16ToUtf8(ErrorText(error)), error);
  }
  return std::make_unique<TWin32Library>(module);
}

}  // namespace kr::platform
