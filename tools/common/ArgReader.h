// Reading a tool's command line: options one by one, each with its value, and clear messages when one is
// missing or malformed.
#pragma once

#include <string>

#include "rtl/Exceptions.h"

namespace kr::tools {

class TArgReader {
 public:
  TArgReader(int argc, char** argv) : FArgc(argc), FArgv(argv) {}

  // Moves to the next argument; false when there is none.
  bool Next() {
    if (FIndex + 1 >= FArgc) return false;
    FArg = FArgv[++FIndex];
    return true;
  }
  const std::string& Arg() const { return FArg; }

  // The argument after the current option, as its value.
  std::string Value() {
    if (FIndex + 1 >= FArgc) throw Exception(FArg + " needs a value");
    return FArgv[++FIndex];
  }

  // The value as a whole number from aMin to aMax.
  long Number(long aMin, long aMax) {
    const std::string text = Value();
    std::size_t used = 0;
    long value = 0;
    try {
      value = std::stol(text, &used, 10);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used == 0 || used != text.size() || value < aMin || value > aMax) {
      throw Exception(FArg + " needs a number from " + std::to_string(aMin) + " to " + std::to_string(aMax) +
                      ", not \"" + text + "\"");
    }
    return value;
  }

 private:
  int FArgc;
  char** FArgv;
  int FIndex = 0;
  std::string FArg;
};

}  // namespace kr::tools
