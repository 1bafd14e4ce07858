// The receive step over arbitrary bytes, cut into reads at arbitrary places: it may report, it may raise the
// decoder's error, but it never reads out of bounds, never dispatches more bytes than arrived, and never keeps
// more than one frame's worth in its buffer.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "rtl/Exceptions.h"
#include "transport/VxFrame.h"

namespace {

constexpr std::size_t kMaxFrame = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  if (aSize == 0) return 0;
  // The first byte picks the read size.
  const std::size_t slice = 1 + aData[0] % 64;
  ++aData, --aSize;
  kr::TVxSocketCache cache;
  std::size_t delivered = 0;
  const kr::TVxCommandReceiver onCommand = [&](char16_t, const std::u16string& aA) { delivered += aA.size() + 2; };
  for (std::size_t offset = 0; offset < aSize; offset += slice) {
    kr::TVxMemorySource source(aData + offset, std::min(slice, aSize - offset));
    try {
      kr::ReceiveFrames(cache, source, kMaxFrame, [](const std::u16string&) {}, onCommand, onCommand);
    } catch (const kr::EEncodingError&) {
    }
    if (cache.Size() > kMaxFrame + kr::vx::kHeaderSize + slice) std::abort();
  }
  if (delivered > aSize) std::abort();
  return 0;
}
