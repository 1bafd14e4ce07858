// Where the tests run on an emulation of the platform rather than the platform itself (Wine), and the
// emulation is known to behave differently, a test states the difference with this instead of skipping.
#pragma once

namespace kr::test {

bool RunningUnderWine();

}  // namespace kr::test
