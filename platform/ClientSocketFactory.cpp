// The one place that picks where sockets come from: the back end, or a factory that tests installed.
#include "platform/ClientSocket.h"

namespace kr::platform {

std::unique_ptr<TClientSocket> CreateBackEndClientSocket();  // defined by the back end

namespace {
TClientSocketFactory& Factory() {
  static TClientSocketFactory factory;
  return factory;
}
}  // namespace

std::unique_ptr<TClientSocket> CreateClientSocket() {
  if (const auto& factory = Factory()) return factory();
  return CreateBackEndClientSocket();
}

void SetClientSocketFactory(TClientSocketFactory aFactory) { Factory() = std::move(aFactory); }

}  // namespace kr::platform
