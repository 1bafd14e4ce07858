// The command line of krdemo.
#pragma once

#include <string>

namespace kr::demo {

struct TDemoOptions {
  bool Help = false;
  std::string Library;          // path of KR_MsgClient.so / .dll
  std::string Name = "krdemo";  // label in every output line and in the requests' SenderID
  int ExpectClients = 1;        // wait until the directory shows this many clients before the requests
  bool Ping = true;
  bool Login = true;
  std::string Update;           // name of the update to ask for; empty: no update request
  int TimeoutMs = 15000;
  bool ShowPasswords = false;
  bool Verbose = false;         // also print every inbound envelope text
};

// Throws kr::Exception with a message for the user on a bad command line.
TDemoOptions ParseDemoOptions(int argc, char** argv);
const char* DemoUsage();

}  // namespace kr::demo
