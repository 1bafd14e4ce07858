// Reading and writing envelope and entry texts must cost linear time in their length.
#include <benchmark/benchmark.h>

#include <string>

#include "socketclient/uMsgClientInfo.h"
#include "socketclient/uMsgConst.h"
#include "socketclient/uSocketMsg.h"

namespace {

using kr::MsgSeparator;

// An envelope whose body is aLength characters of short items and line breaks, the worst for line cutting.
std::u16string BusyText(std::size_t aLength) {
  std::u16string out = u"FromClientID=A1" + std::u16string(1, MsgSeparator);
  while (out.size() < aLength) out += u"x=1\r\n\n\ry" + std::u16string(1, MsgSeparator);
  return out;
}

void BM_EnvelopeParse(benchmark::State& state) {
  const std::u16string text = BusyText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    kr::TSocketMsg msg(text);
    benchmark::DoNotOptimize(msg.FromClientID.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EnvelopeParse)->Range(1 << 10, 1 << 22)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

void BM_EnvelopeText(benchmark::State& state) {
  kr::TSocketMsg msg(u"A1", u"", BusyText(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    const std::u16string text = msg.Text();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EnvelopeText)->Range(1 << 10, 1 << 22)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

void BM_EntryParse(benchmark::State& state) {
  const std::u16string text = BusyText(static_cast<std::size_t>(state.range(0)));
  kr::TMsgClientInfo entry;
  for (auto _ : state) {
    entry.SetMsgText(text);
    benchmark::DoNotOptimize(entry.GUID.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EntryParse)->Range(1 << 10, 1 << 22)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace
