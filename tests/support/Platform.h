// What a neutral test needs to know about the platform it runs on: the system's codes for the failures it
// provokes, how it names executables, and whether it runs on an emulation (Wine) that is known to differ, so that a test states the
// difference instead of skipping.
#pragma once

namespace kr::test {

int ConnectionRefusedCode();
int ConnectionResetCode();
bool RunningUnderWine();
// What the platform appends to an executable's name: "" or ".exe".
const char16_t* ExecutableSuffix();

}  // namespace kr::test
