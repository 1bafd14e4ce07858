#include "platform/win32/MessageWindow.h"

#include <mutex>

namespace kr::platform::win32 {

namespace {

constexpr wchar_t kClassName[] = L"KR_MsgClientMessageWindow";

using TTargetRef = std::weak_ptr<TMessageTarget>;

TTargetRef* TargetRef(HWND aWindow) { return reinterpret_cast<TTargetRef*>(GetWindowLongPtrW(aWindow, GWLP_USERDATA)); }

LRESULT CALLBACK WindowProc(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam) noexcept {
  if (aMessage == WM_NCDESTROY) {
    delete TargetRef(aWindow);
    SetWindowLongPtrW(aWindow, GWLP_USERDATA, 0);
  } else if (aMessage == WM_TIMER || aMessage >= WM_APP) {
    if (const TTargetRef* ref = TargetRef(aWindow)) {
      if (auto target = ref->lock()) {  // alive for the whole message, whatever the target does meanwhile
        try {
          target->OnMessage(aMessage, aWParam, aLParam);
        } catch (...) {
          // Never unwind into user32.
        }
      }
    }
    return 0;
  }
  return DefWindowProcW(aWindow, aMessage, aWParam, aLParam);
}

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&WindowProc), &module);
  return module;
}

bool RegisterWindowClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &WindowProc;
  wc.hInstance = ThisModule();
  wc.lpszClassName = kClassName;
  if (RegisterClassExW(&wc)) return true;
  // A class that a previous load of this library registered outlives its unloading and points at code
  // that is gone: replace it.
  if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  UnregisterClassW(kClassName, wc.hInstance);
  return RegisterClassExW(&wc) != 0;
}

}  // namespace

HWND CreateMessageWindow(std::weak_ptr<TMessageTarget> aTarget) {
  static std::once_flag registered;
  static bool ok = false;
  std::call_once(registered, [] { ok = RegisterWindowClass(); });
  if (!ok) return nullptr;
  HWND window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr);
  if (!window) return nullptr;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new TTargetRef(std::move(aTarget))));
  return window;
}

void DestroyMessageWindow(HWND aWindow) noexcept {
  if (!aWindow) return;
  if (GetWindowThreadProcessId(aWindow, nullptr) == GetCurrentThreadId()) {
    DestroyWindow(aWindow);  // WM_NCDESTROY frees the target reference
    return;
  }
  // Only the owning thread may destroy a window: it closes there. The target is held weakly, so a message
  // that comes first finds it gone.
  PostMessageW(aWindow, WM_CLOSE, 0, 0);
}

}  // namespace kr::platform::win32
