// COM per thread: initialised as a single-threaded apartment for the object's life, and left alone when the
// thread's owner chose the other model. Each case on a fresh thread, so that no apartment is shared.
#include <gtest/gtest.h>

#include <objbase.h>

#include <thread>

#include "platform/win32/ComApartment.h"

namespace kr::platform::win32 {
namespace {

void OnFreshThread(const std::function<void()>& aBody) { std::thread(aBody).join(); }

// S_OK when the thread had no COM (the probe's own initialisation is balanced at once).
HRESULT ProbeMultithreaded() {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (SUCCEEDED(result)) CoUninitialize();
  return result;
}

TEST(ComApartment, SingleThreadedForItsLifeAndReleasedAfterwards) {
  OnFreshThread([] {
    {
      const TComApartment com;
      EXPECT_EQ(com.Result(), S_OK);
      EXPECT_EQ(ProbeMultithreaded(), RPC_E_CHANGED_MODE);
      {
        const TComApartment nested;  // already initialised: S_FALSE, balanced by its own destructor
        EXPECT_EQ(nested.Result(), S_FALSE);
      }
      EXPECT_EQ(ProbeMultithreaded(), RPC_E_CHANGED_MODE);
    }
    EXPECT_EQ(ProbeMultithreaded(), S_OK);
  });
}

TEST(ComApartment, LeavesAMultithreadedThreadAsItIs) {
  OnFreshThread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
      const TComApartment com;
      EXPECT_EQ(com.Result(), RPC_E_CHANGED_MODE);
    }
    // Still initialised once, by us: no extra uninitialisation happened.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    CoUninitialize();
  });
}

}  // namespace
}  // namespace kr::platform::win32
