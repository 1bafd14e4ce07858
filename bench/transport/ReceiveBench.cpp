// The receive step: K frames of 100 payload bytes arriving in one read, or in reads of 64 KiB. The cost per
// frame must not grow with K.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "transport/VxFrame.h"

namespace {

std::vector<std::uint8_t> Stream(std::size_t aFrames) {
  // 100 payload bytes: kind, command and 98 characters of argument.
  const std::vector<std::uint8_t> frame = kr::BuildFrame(u'M', std::u16string(98, u'x'), false);
  std::vector<std::uint8_t> out;
  out.reserve(frame.size() * aFrames);
  for (std::size_t i = 0; i < aFrames; ++i) out.insert(out.end(), frame.begin(), frame.end());
  return out;
}

void Receive(benchmark::State& aState) {
  const auto frames = static_cast<std::size_t>(aState.range(0));
  const auto chunk = aState.range(1) == 0 ? SIZE_MAX : static_cast<std::size_t>(aState.range(1));
  const std::vector<std::uint8_t> stream = Stream(frames);
  std::size_t received = 0;
  const kr::TVxCommandReceiver onData = [&](char16_t, const std::u16string& aA) { received += aA.size(); };
  for (auto _ : aState) {
    kr::TVxSocketCache cache;
    for (std::size_t offset = 0; offset < stream.size(); offset += std::min(chunk, stream.size())) {
      kr::TVxMemorySource source(stream.data() + offset, std::min(chunk, stream.size() - offset));
      kr::ReceiveFrames(cache, source, kr::vx::kDefaultMaxFrameSize, nullptr, nullptr, onData);
    }
  }
  benchmark::DoNotOptimize(received);
  aState.SetItemsProcessed(static_cast<std::int64_t>(aState.iterations() * frames));
  aState.SetBytesProcessed(static_cast<std::int64_t>(aState.iterations() * stream.size()));
  aState.counters["time_per_frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Second argument: read size in bytes, 0 for the whole buffer in one read.
BENCHMARK(Receive)
    ->ArgNames({"frames", "read"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 65536})
    ->Unit(benchmark::kMillisecond);

void Build(benchmark::State& aState) {
  const std::u16string a(98, u'x');
  for (auto _ : aState) benchmark::DoNotOptimize(kr::BuildFrame(u'M', a, false));
  aState.SetItemsProcessed(static_cast<std::int64_t>(aState.iterations()));
}
BENCHMARK(Build);

}  // namespace
