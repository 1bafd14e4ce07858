// The command line of krbroker.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/krbroker/Broker.h"

namespace kr::broker {

struct TBrokerOptions {
  bool Help = false;
  std::string Address = "127.0.0.1";
  std::uint16_t Port = 777;
  std::filesystem::path Logins;
  std::filesystem::path Updates;
  std::filesystem::path PortFile;
  std::vector<TRefuseRule> Refuse;
};

// Throws kr::Exception with a message for the user on a bad command line.
TBrokerOptions ParseBrokerOptions(int argc, char** argv);
const char* BrokerUsage();
// Loads the logins file and checks the updates folder; throws with a clear message when either is unusable.
TBrokerConfig MakeBrokerConfig(const TBrokerOptions& aOptions);

// "2026-12-23 15:04:05.123", local time.
std::string LogStamp();
// Writes the port in decimal to aFile (for scripts that start the broker on an ephemeral port).
void WritePortFile(const std::filesystem::path& aFile, std::uint16_t aPort);

}  // namespace kr::broker
