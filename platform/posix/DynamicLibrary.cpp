#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr::platform {

namespace {

class TPosixLibrary final : public TDynamicLibrary {
 public:
  explicit TPosixLibrary(void* aHandle) : FHandle(aHandle) {}
  ~TPosixLibrary() override { ::dlclose(FHandle); }
  void* Symbol(const char* aName) const override { return ::dlsym(FHandle, aName); }

 private:
  void* FHandle;
};

}  // namespace

std::unique_ptr<TDynamicLibrary> TDynamicLibrary::Load(const std::u16string& aPath) {
  void* handle = ::dlopen(Utf16ToUtf8(aPath).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = ::dlerror();
    throw EOSError(error ? error : "Cannot load library", 0);
  }
  return std::make_unique<TPosixLibrary>(handle);
}

}  // namespace kr::platform
