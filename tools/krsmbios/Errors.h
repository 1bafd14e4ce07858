// The tool's two kinds of failure, told apart by their exit codes.
#pragma once

#include "rtl/Exceptions.h"

namespace kr::krsmbios {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the table could not be had, or holds no such value
inline constexpr int kExitUsage = 2;    // the command line is wrong

// A command line the tool does not accept; the message says what is wrong with it.
class EUsageError : public Exception {
 public:
  using Exception::Exception;
};

// Anything else that stops the tool, with the message for the user.
class EToolError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace kr::krsmbios
