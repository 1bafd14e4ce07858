// krbroker: the reference broker. Listens, logs every connection, login, directory change and service answer
// with a time stamp, and runs until interrupted.
#include <csignal>
#include <iostream>
#include <mutex>
#include <string>

#include "rtl/Exceptions.h"
#include "rtl/Utf.h"
#include "tools/krbroker/Broker.h"
#include "tools/krbroker/BrokerOptions.h"
#include "tools/krbroker/StopSignal.h"

int main(int argc, char** argv) {
  using namespace kr::broker;
  TBrokerOptions options;
  try {
    options = ParseBrokerOptions(argc, argv);
  } catch (const kr::Exception& e) {
    std::cerr << "krbroker: " << e.what() << "\n" << BrokerUsage();
    return 2;
  }
  if (options.Help) {
    std::cout << BrokerUsage();
    return 0;
  }
  try {
    TBrokerConfig config = MakeBrokerConfig(options);
    std::mutex logLock;
    config.Log = [&](const std::string& aLine) {
      std::lock_guard<std::mutex> lock(logLock);
      std::cout << LogStamp() << " " << aLine << std::endl;
    };
    TBroker broker(std::move(config));
    const std::uint16_t port = broker.Start(options.Port);
    if (!options.PortFile.empty()) WritePortFile(options.PortFile, port);
    const int signal = WaitForStopSignal();
    std::cout << LogStamp() << " " << (signal == SIGINT ? "interrupted" : "terminated") << ": stopping" << std::endl;
    broker.Stop();
  } catch (const std::exception& e) {
    std::cerr << "krbroker: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
