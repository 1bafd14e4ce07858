// Inbound dispatch from the receive step to one listener, and reading a large directory by index.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "client/uKR_MsgClient.h"
#include "transport/VxFrame.h"

namespace {

using namespace kr;

class TBytes final : public TVxByteSource {
 public:
  explicit TBytes(const std::vector<std::uint8_t>& aBytes) : FBytes(aBytes) {}
  std::size_t Pending() override { return FBytes.size() - FOffset; }
  std::size_t Read(std::uint8_t* aBuffer, std::size_t aCount) override {
    const std::size_t n = std::min(aCount, Pending());
    std::copy_n(FBytes.data() + FOffset, n, aBuffer);
    FOffset += n;
    return n;
  }

 private:
  const std::vector<std::uint8_t>& FBytes;
  std::size_t FOffset = 0;
};

struct TCounter final : TInterfacedObject<IKR_MsgTextListener, IKR_MsgPingListener> {
  explicit TCounter(bool aPing) : Ping(aPing) {}
  HRESULT QueryInterface(const TGUID& aIID, void** aObj) override {
    if (aIID == (Ping ? IKR_MsgTextListener::IID : IKR_MsgPingListener::IID)) {
      *aObj = nullptr;
      return E_NOINTERFACE;
    }
    return TInterfacedObject::QueryInterface(aIID, aObj);
  }
  void MsgReceived(const std::u16string& aText) override { Count += aText.size(); }
  void PingReceived(IKR_MsgPing* aMsg) override { Count += aMsg->GetData().Text.size(); }
  bool Ping;
  std::size_t Count = 0;
};

TKR_MsgClient& Client() {
  static TKR_MsgClient client((std::filesystem::temp_directory_path() / "kr_client_bench.cfg").u16string());
  return client;
}

// aFrames envelopes from the broker service, with a body of aBody characters, in one read.
void Dispatch(benchmark::State& aState, bool aPing) {
  const auto frames = static_cast<std::size_t>(aState.range(0));
  const std::u16string envelope = u"FromServiceID=KR_BROKER\x1d" u"FromClientID={5D0C9A3E-2B71-4C86-9F14-0A6E3B7D2C58}\x1d"
                                  u"ToServiceID=X\x1dSenderID=7\x1dTimeStamps=Ping=32703042\x1d" u"Body=" +
                                  std::u16string(static_cast<std::size_t>(aState.range(1)), u'p') + u"\x1d";
  const auto frame = BuildFrame(u'M', envelope, false);
  std::vector<std::uint8_t> stream;
  for (std::size_t i = 0; i < frames; ++i) stream.insert(stream.end(), frame.begin(), frame.end());

  TKR_MsgClient& client = Client();
  TIntfPtr<TCounter> listener(new TCounter(aPing));
  try {
    client.AddListener(static_cast<IKR_MsgTextListener*>(listener.get()));  // the connection is never served
  } catch (const std::exception&) {
  }
  TVxSocketCache cache;
  for (auto _ : aState) {
    TBytes source(stream);
    ReceiveFrames(cache, source, vx::kDefaultMaxFrameSize, [](const std::u16string&) {}, [](char16_t, const std::u16string&) {},
                  [&](char16_t aCmd, const std::u16string& aA) { client.DoData(std::u16string(1, aCmd), aA); });
  }
  client.RemoveListener(static_cast<IKR_MsgTextListener*>(listener.get()));
  aState.SetItemsProcessed(static_cast<std::int64_t>(aState.iterations() * frames));
  aState.SetBytesProcessed(static_cast<std::int64_t>(aState.iterations() * stream.size()));
}

void DispatchToText(benchmark::State& aState) { Dispatch(aState, false); }
void DispatchToPing(benchmark::State& aState) { Dispatch(aState, true); }
BENCHMARK(DispatchToText)->Args({1000, 10})->Args({1000, 1000})->Args({100, 10000});
BENCHMARK(DispatchToPing)->Args({1000, 10})->Args({1000, 1000})->Args({100, 10000});

// Every client of a directory of aEntries entries (one in ten a service), read by index.
void ReadAllClients(benchmark::State& aState) {
  TKR_MsgClient& client = Client();
  auto& users = client.Users();
  users.clear();
  for (std::int64_t i = 0; i < aState.range(0); ++i) {
    auto entry = std::make_unique<TMsgClientInfo>();
    entry->GUID.assign(1 + static_cast<std::size_t>(i % 3), u'G');
    if (i % 10 == 0) entry->ServiceID = u"SV";
    users.push_back(std::move(entry));
  }
  client.GetClientCount();  // the index is built once, with the directory
  for (auto _ : aState) {
    const std::int32_t count = client.GetClientCount();
    std::size_t sum = 0;
    for (std::int32_t i = 0; i < count; ++i) sum += client.GetClient(i)->GUID.size();
    benchmark::DoNotOptimize(sum);
  }
  aState.SetItemsProcessed(aState.iterations() * client.GetClientCount());
  users.clear();
}
BENCHMARK(ReadAllClients)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
