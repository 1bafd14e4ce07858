#include "tests/support/Platform.h"

#include <cerrno>

namespace kr::test {

int ConnectionRefusedCode() { return ECONNREFUSED; }
int ConnectionResetCode() { return ECONNRESET; }
bool RunningUnderWine() { return false; }

}  // namespace kr::test
