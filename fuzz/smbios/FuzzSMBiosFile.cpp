// Table files and memory images of arbitrary content: loading either fails with a kr::Exception or gives
// an object whose readers all read safely.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ReadEverything.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  using namespace kr::smbios;
  static const std::string path = "/tmp/kr_fuzz_smbios_file_" + std::to_string(::getpid()) + ".bin";
  static const std::u16string name(path.begin(), path.end());
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(aData, 1, aSize, f);
    std::fclose(f);
  } else {
    return 0;
  }
  volatile std::size_t sink = 0;
  TSMBios s(false);
  try {
    s.LoadFromFile(name, true);
    sink = sink + fuzz::ReadEverything(s);
  } catch (const kr::Exception&) {
  }
  try {
    s.FindAndLoadFromFile(name);
    sink = sink + fuzz::ReadEverything(s);
  } catch (const kr::Exception&) {
  }
  (void)sink;
  return 0;
}
