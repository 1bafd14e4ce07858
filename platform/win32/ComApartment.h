// COM for one thread, as a single-threaded apartment (CoInitialize), for as long as the object lives.
#pragma once

#include "platform/win32/Win32.h"

namespace kr::platform::win32 {

// Initialises COM on the constructing thread and, when that succeeded (S_FALSE too: the thread was already
// in a single-threaded apartment, and that call must be balanced as well), uninitialises it in the
// destructor. A failure (RPC_E_CHANGED_MODE: the thread is in the multithreaded apartment) is kept, not
// thrown: COM then stays as the thread's owner set it. Destroy it on the thread that made it.
class TComApartment {
 public:
  TComApartment() noexcept;
  ~TComApartment();
  TComApartment(const TComApartment&) = delete;
  TComApartment& operator=(const TComApartment&) = delete;

  HRESULT Result() const noexcept { return FResult; }

 private:
  HRESULT FResult;
};

}  // namespace kr::platform::win32
