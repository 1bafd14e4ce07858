// The library as a host sees it: a private copy of KR_MsgClient.so in a directory of its own (so that every
// copy has its own client and its own configuration file), loaded by name, bound by its exported names.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "intf/uKR_MsgClientIntf.h"
#include "platform/DynamicLibrary.h"

namespace kr::test {

class TLoadedClient {
 public:
  // aConfig: the bytes of the configuration file placed beside the copy, or none. aDepth pads the
  // directory's path to at least that many characters.
  explicit TLoadedClient(std::optional<std::string> aConfig = std::nullopt, std::size_t aDepth = 0);
  ~TLoadedClient();

  // Calls KR_MsgClientIntf (its errors pass through) and keeps the result.
  IKR_MsgClient& Client();

  // The copy's message loop, until aDone holds or aTimeout passes.
  bool RunUntil(const std::function<bool()>& aDone, std::chrono::milliseconds aTimeout = std::chrono::seconds(10));
  void RunFor(std::chrono::milliseconds aDuration);

  std::string ConfigBytes() const;  // empty when there is no file
  const std::filesystem::path& ConfigPath() const { return FConfigPath; }

  TKR_MsgClientIntfFunc Entry = nullptr;

  // "HOST=127.0.0.1" and "Port=<aPort>", CR LF after each.
  static std::string LoopbackConfig(std::uint16_t aPort);

 private:
  std::filesystem::path FRoot;
  std::filesystem::path FDir;
  std::filesystem::path FConfigPath;
  std::unique_ptr<platform::TDynamicLibrary> FLibrary;
  TIntfPtr<IKR_MsgClient> FClient;
  decltype(&KR_RunUntil) FRunUntil = nullptr;
  decltype(&KR_RunFor) FRunFor = nullptr;
};

}  // namespace kr::test
