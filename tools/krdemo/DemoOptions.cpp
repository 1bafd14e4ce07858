#include "tools/krdemo/DemoOptions.h"

#include <stdexcept>

#include "rtl/Exceptions.h"

namespace kr::demo {

namespace {
int Number(const std::string& aOption, const std::string& aText, int aMin, int aMax) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(aText, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != aText.size() || value < aMin || value > aMax) {
    throw Exception(aOption + " needs a number from " + std::to_string(aMin) + " to " + std::to_string(aMax) +
                    ", not \"" + aText + "\"");
  }
  return value;
}
}  // namespace

const char* DemoUsage() {
  return "usage: krdemo --library PATH [options]\n"
         "  --library PATH     the KR_MsgClient library to load (its KR_MsgClient.cfg names the broker)\n"
         "  --name NAME        label of this host in its output and requests (default krdemo)\n"
         "  --expect-clients N wait until the directory shows N clients before sending (default 1)\n"
         "  --no-ping          do not send a ping\n"
         "  --no-login         do not send a database-login request\n"
         "  --update NAME      ask the update service for update NAME\n"
         "  --timeout SECONDS  give up after this long (default 15)\n"
         "  --show-passwords   print database passwords instead of masking them\n"
         "  --verbose          also print every inbound envelope as text\n"
         "Exits 0 once every round trip asked for has completed, 1 on a timeout, 2 on a bad command line or\n"
         "a library that cannot be loaded.\n";
}

TDemoOptions ParseDemoOptions(int argc, char** argv) {
  TDemoOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw Exception(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "-h" || arg == "--help") {
      options.Help = true;
    } else if (arg == "--library") {
      options.Library = value();
    } else if (arg == "--name") {
      options.Name = value();
    } else if (arg == "--expect-clients") {
      options.ExpectClients = Number(arg, value(), 0, 100000);
    } else if (arg == "--no-ping") {
      options.Ping = false;
    } else if (arg == "--no-login") {
      options.Login = false;
    } else if (arg == "--update") {
      options.Update = value();
    } else if (arg == "--timeout") {
      options.TimeoutMs = Number(arg, value(), 1, 3600) * 1000;
    } else if (arg == "--show-passwords") {
      options.ShowPasswords = true;
    } else if (arg == "--verbose") {
      options.Verbose = true;
    } else {
      throw Exception("unknown option " + arg);
    }
  }
  if (!options.Help && options.Library.empty()) throw Exception("--library is required");
  return options;
}

}  // namespace kr::demo
