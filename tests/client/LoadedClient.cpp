#include "tests/client/LoadedClient.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <vector>

namespace kr::test {

namespace {

std::filesystem::path NewRoot() {
  static std::atomic<int> counter{0};
  return std::filesystem::temp_directory_path() /
         ("kr_client_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" +
          std::to_string(counter++));
}

std::filesystem::path Padded(std::filesystem::path aDir, std::size_t aDepth) {
  while (aDir.native().size() < aDepth) aDir /= std::string(40, 'd');
  std::filesystem::create_directories(aDir);
  return aDir;
}

}  // namespace

TLoadedClient::TLoadedClient(std::optional<std::string> aConfig, std::size_t aDepth)
    : FRoot(NewRoot()), FDir(Padded(FRoot, aDepth)) {
  const auto library = FDir / "KR_MsgClient.so";
  std::filesystem::copy_file(KR_MSGCLIENT_LIBRARY, library);
  FConfigPath = FDir / "KR_MsgClient.cfg";
  if (aConfig) std::ofstream(FConfigPath, std::ios::binary) << *aConfig;
  FLibrary = platform::TDynamicLibrary::Load(library.u16string());
  Entry = reinterpret_cast<TKR_MsgClientIntfFunc>(FLibrary->Symbol("KR_MsgClientIntf"));
  FRunUntil = reinterpret_cast<decltype(FRunUntil)>(FLibrary->Symbol("KR_RunUntil"));
  FRunFor = reinterpret_cast<decltype(FRunFor)>(FLibrary->Symbol("KR_RunFor"));
  if (!Entry || !FRunUntil || !FRunFor) throw std::runtime_error("KR_MsgClient.so lacks an export");
}

// The copy stays loaded: its client is the process's for the copy's lifetime, which ends with the process.
TLoadedClient::~TLoadedClient() {
  FClient.Clear();
  std::error_code ec;
  std::filesystem::remove_all(FRoot, ec);
  // Reachable to the end, so that nothing unloads a copy whose client may still hold listeners.
  static auto* const kept = new std::vector<std::unique_ptr<platform::TDynamicLibrary>>;
  kept->push_back(std::move(FLibrary));
}

IKR_MsgClient& TLoadedClient::Client() {
  if (!FClient) Entry(FClient.Put());
  return *FClient;
}

bool TLoadedClient::RunUntil(const std::function<bool()>& aDone, std::chrono::milliseconds aTimeout) {
  return FRunUntil([](void* aContext) { return (*static_cast<const std::function<bool()>*>(aContext))(); },
                   const_cast<std::function<bool()>*>(&aDone), static_cast<std::int32_t>(aTimeout.count()));
}

void TLoadedClient::RunFor(std::chrono::milliseconds aDuration) { FRunFor(static_cast<std::int32_t>(aDuration.count())); }

std::string TLoadedClient::ConfigBytes() const {
  std::ifstream in(FConfigPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TLoadedClient::LoopbackConfig(std::uint16_t aPort) {
  return "HOST=127.0.0.1\r\nPort=" + std::to_string(aPort) + "\r\n";
}

}  // namespace kr::test
