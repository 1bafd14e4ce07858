// Records what a TSocketClient tells its owner, as readable lines in order: every status line as it stands,
// "update <connected> <entries>" for each OnUpdateStatus, "data <cmd> <argument>" for each OnData.
#pragma once

#include <string>
#include <vector>

#include "rtl/Utf.h"
#include "socketclient/uSocketClient.h"

namespace kr::test {

using TLines = std::vector<std::string>;

class TStatusLog {
 public:
  explicit TStatusLog(TSocketClient& aClient) : FClient(aClient) {
    aClient.OnLogClient = [this](const std::u16string& aMsg) { Lines.push_back(Utf16ToUtf8(aMsg)); };
    aClient.OnUpdateStatus = [this](void* aSender) {
      Lines.push_back(std::string(aSender ? "update (sender!) " : "update ") + (FClient.IsConnected() ? "1 " : "0 ") +
                      std::to_string(FClient.Users().size()));
    };
    aClient.OnData = [this](const std::u16string& aCmd, const std::u16string& aData) {
      Lines.push_back("data " + Utf16ToUtf8(aCmd) + " " + Utf16ToUtf8(aData));
    };
  }

  bool Has(const std::string& aLine) const {
    for (const auto& line : Lines) {
      if (line == aLine) return true;
    }
    return false;
  }
  // The lines from the n-th on.
  TLines From(std::size_t aFirst) const {
    return aFirst < Lines.size() ? TLines(Lines.begin() + static_cast<std::ptrdiff_t>(aFirst), Lines.end()) : TLines{};
  }

  TLines Lines;

 private:
  TSocketClient& FClient;
};

// The directory in order, each entry as its GUID, followed by "/" and its Name when it has one.
inline std::vector<std::u16string> Guids(const TSocketClient& aClient) {
  std::vector<std::u16string> out;
  for (const auto& entry : aClient.Users()) out.push_back(entry->Name.empty() ? entry->GUID : entry->GUID + u"/" + entry->Name);
  return out;
}

}  // namespace kr::test
