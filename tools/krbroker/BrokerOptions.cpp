#include "tools/krbroker/BrokerOptions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "platform/System.h"
#include "rtl/Exceptions.h"
#include "rtl/Utf.h"
#include "tools/common/ArgReader.h"

namespace kr::broker {

namespace {

TRefuseRule ParseRule(const std::string& aText) {
  static const char* const kFields[] = {"GUID", "ServiceID", "UserName", "Host", "App", "Name"};
  const auto equals = aText.find('=');
  const std::string field = equals == std::string::npos ? aText : aText.substr(0, equals);
  const bool known = std::any_of(std::begin(kFields), std::end(kFields), [&](const char* f) { return field == f; });
  if (equals == std::string::npos || !known) {
    throw Exception("--refuse needs FIELD=VALUE with FIELD one of GUID, ServiceID, UserName, Host, App, Name");
  }
  return {Utf8ToUtf16(field), Utf8ToUtf16(aText.substr(equals + 1))};
}

}  // namespace

const char* BrokerUsage() {
  return "usage: krbroker [options]\n"
         "  --listen ADDR        address to listen on (default 127.0.0.1)\n"
         "  --port N             port to listen on (default 777; 0 picks a free one)\n"
         "  --port-file FILE     write the port in use to FILE once listening\n"
         "  --logins FILE        JSON logins by serial number: {\"SERIAL\": {\"Database\": ..., \"Username\": ...,\n"
         "                       \"Password\": ...}}\n"
         "  --updates DIR        folder whose files the update service hands out by name\n"
         "  --refuse FIELD=VALUE refuse logins whose entry has this value (FIELD: GUID, ServiceID, UserName,\n"
         "                       Host, App, Name); may be repeated\n"
         "  -h, --help           this text\n"
         "Runs until interrupted (Ctrl+C or SIGTERM).\n";
}

TBrokerOptions ParseBrokerOptions(int argc, char** argv) {
  TBrokerOptions options;
  tools::TArgReader args(argc, argv);
  while (args.Next()) {
    const std::string& arg = args.Arg();
    if (arg == "-h" || arg == "--help") {
      options.Help = true;
    } else if (arg == "--listen") {
      options.Address = args.Value();
    } else if (arg == "--port") {
      options.Port = static_cast<std::uint16_t>(args.Number(0, 65535));
    } else if (arg == "--port-file") {
      options.PortFile = args.Value();
    } else if (arg == "--logins") {
      options.Logins = args.Value();
    } else if (arg == "--updates") {
      options.Updates = args.Value();
    } else if (arg == "--refuse") {
      options.Refuse.push_back(ParseRule(args.Value()));
    } else {
      throw Exception("unknown option " + arg);
    }
  }
  return options;
}

TBrokerConfig MakeBrokerConfig(const TBrokerOptions& aOptions) {
  TBrokerConfig config;
  config.Address = aOptions.Address;
  config.Refuse = aOptions.Refuse;
  if (!aOptions.Logins.empty()) config.Logins = TLoginStore::Load(aOptions.Logins);
  if (!aOptions.Updates.empty()) {
    std::error_code error;
    if (!std::filesystem::is_directory(aOptions.Updates, error)) {
      throw EFileError("The updates folder " + aOptions.Updates.string() + " does not exist");
    }
    config.Updates = TUpdateStore(aOptions.Updates);
  }
  return config;
}

std::string LogStamp() {
  const platform::TLocalTime t = platform::LocalTime(std::chrono::system_clock::now());
  char out[40];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.Year, t.Month, t.Day, t.Hour, t.Minute,
                t.Second, t.Millisecond);
  return out;
}

void WritePortFile(const std::filesystem::path& aFile, std::uint16_t aPort) {
  std::ofstream out(aFile, std::ios::trunc);
  out << aPort << "\n";
  if (!out) throw EFileError("Cannot write the port file " + aFile.string());
}

}  // namespace kr::broker
