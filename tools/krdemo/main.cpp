// krdemo: a host of the message client, for trying the library out against a broker.
#include <iostream>

#include "rtl/Exceptions.h"
#include "tools/krdemo/DemoHost.h"
#include "tools/krdemo/DemoOptions.h"

int main(int argc, char** argv) {
  using namespace kr::demo;
  TDemoOptions options;
  try {
    options = ParseDemoOptions(argc, argv);
  } catch (const kr::Exception& e) {
    std::cerr << "krdemo: " << e.what() << "\n" << DemoUsage();
    return 2;
  }
  if (options.Help) {
    std::cout << DemoUsage();
    return 0;
  }
  try {
    TDemoHost host(options, std::cout);
    return host.Run();
  } catch (const std::exception& e) {
    std::cerr << "krdemo: " << e.what() << "\n";
    return 2;
  }
}
