// The directory commands as the transport hands them over: an "L" of N entries must cost linear time in N,
// one "C" or "D" on a directory of N entries at most linear time.
#include <benchmark/benchmark.h>

#include <string>

#include "rtl/Utf.h"
#include "socketclient/uMsgConst.h"
#include "socketclient/uSocketClient.h"

namespace {

using kr::MsgListSeparator;
using kr::MsgSeparator;

std::u16string Guid(std::size_t aIndex) {
  std::string digits = std::to_string(aIndex);
  digits.insert(0, 12 - digits.size(), '0');
  return kr::Utf8ToUtf16("{5D0C9A3E-2B71-4C86-9F14-" + digits + "}");
}

std::u16string EntryText(std::size_t aIndex) {
  const std::u16string s(1, MsgSeparator);
  return u"GUID=" + Guid(aIndex) + s + u"Host=PC" + kr::Utf8ToUtf16(std::to_string(aIndex % 97)) + s +
         u"App=Host.exe" + s + u"Name=user1" + s;
}

std::u16string ListText(std::size_t aCount) {
  std::u16string out;
  for (std::size_t i = 0; i < aCount; ++i) {
    if (i) out.push_back(MsgListSeparator);
    out += EntryText(i);
  }
  return out;
}

// A client whose data commands come straight from the caller, as the transport's read step delivers them.
struct TBench {
  TBench() : Socket(kr::platform::CreateClientSocket()) {}
  void Command(char16_t aCmd, const std::u16string& aA) { Client.OnRead(&Client, Socket, aCmd, aA); }
  kr::TSocketClient Client;
  kr::TVxSocket Socket;
};

void BM_ApplyList(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::u16string list = ListText(n);
  TBench bench;
  for (auto _ : state) {
    bench.Command(u'L', list);
    benchmark::DoNotOptimize(bench.Client.Users().data());
  }
  if (bench.Client.Users().size() != n) state.SkipWithError("wrong directory size");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ApplyList)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// One round: a newcomer joins at the end and leaves again, so "D" walks the whole directory.
void BM_JoinAndLeaveLast(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  TBench bench;
  bench.Command(u'L', ListText(n));
  const std::u16string join = EntryText(n);
  const std::u16string leave = u"GUID=" + Guid(n) + std::u16string(1, MsgSeparator);
  for (auto _ : state) {
    bench.Command(u'C', join);
    bench.Command(u'D', leave);
  }
  if (bench.Client.Users().size() != n) state.SkipWithError("wrong directory size");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_JoinAndLeaveLast)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// One round: the oldest entry leaves (the rest moves up) and joins again at the end.
void BM_LeaveFirstAndRejoin(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  TBench bench;
  bench.Command(u'L', ListText(n));
  std::size_t first = 0;
  for (auto _ : state) {
    bench.Command(u'D', u"GUID=" + Guid(first));
    bench.Command(u'C', EntryText(first));
    first = (first + 1) % n;
  }
  if (bench.Client.Users().size() != n) state.SkipWithError("wrong directory size");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LeaveFirstAndRejoin)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace
