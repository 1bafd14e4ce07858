#include "tests/support/Platform.h"

#include <cerrno>

namespace kr::test {

int ConnectionRefusedCode() { return ECONNREFUSED; }
int ConnectionResetCode() { return ECONNRESET; }
bool RunningUnderWine() { return false; }
const char16_t* ExecutableSuffix() { return u""; }

}  // namespace kr::test
