#include "tests/platform/Emulation.h"

namespace kr::test {

bool RunningUnderWine() { return false; }

}  // namespace kr::test
