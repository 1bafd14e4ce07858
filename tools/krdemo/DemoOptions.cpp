#include "tools/krdemo/DemoOptions.h"

#include "rtl/Exceptions.h"
#include "tools/common/ArgReader.h"

namespace kr::demo {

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
  tools::TArgReader args(argc, argv);
  while (args.Next()) {
    const std::string& arg = args.Arg();
    if (arg == "-h" || arg == "--help") {
      options.Help = true;
    } else if (arg == "--library") {
      options.Library = args.Value();
    } else if (arg == "--name") {
      options.Name = args.Value();
    } else if (arg == "--expect-clients") {
      options.ExpectClients = static_cast<int>(args.Number(0, 100000));
    } else if (arg == "--no-ping") {
      options.Ping = false;
    } else if (arg == "--no-login") {
      options.Login = false;
    } else if (arg == "--update") {
      options.Update = args.Value();
    } else if (arg == "--timeout") {
      options.TimeoutMs = static_cast<int>(args.Number(1, 3600)) * 1000;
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
