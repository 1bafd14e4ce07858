// The library's one exception hierarchy. Every error carries an English message text; the texts that callers
// may look for are fixed and used exactly as they stand.
#pragma once

#include <exception>
#include <string>

namespace kr {

// Base of every error the library raises. The message is UTF-8.
class Exception : public std::exception {
 public:
  explicit Exception(std::string aMessage) : FMessage(std::move(aMessage)) {}
  const char* what() const noexcept override { return FMessage.c_str(); }
  const std::string& Message() const noexcept { return FMessage; }

 private:
  std::string FMessage;
};

// Text that is not a number of the expected form.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A number outside the range its destination can hold.
class ERangeError : public Exception {
 public:
  ERangeError() : Exception("Range check error") {}
  using Exception::Exception;
};

// Malformed encoded text (for instance bytes that are not strict UTF-8).
class EEncodingError : public Exception {
 public:
  using Exception::Exception;
};

// A failed call into the operating system; ErrorCode is the system's own code.
class EOSError : public Exception {
 public:
  EOSError(std::string aMessage, int aErrorCode) : Exception(std::move(aMessage)), FErrorCode(aErrorCode) {}
  int ErrorCode() const noexcept { return FErrorCode; }

 private:
  int FErrorCode;
};

// A failure of the socket layer or of the framed transport on top of it.
class ESocketError : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be opened, created, read or written.
class EFileError : public Exception {
 public:
  using Exception::Exception;
};

// The silent abort: ends an operation that has already reported its failure through events.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
  using Exception::Exception;
};

}  // namespace kr
