#include "winui/MessagePump.h"

#include <atomic>
#include <exception>
#include <thread>
#include <utility>

namespace zelvar::winui {
namespace {

void Dispatch(MSG& message) {
  // The keyboard of dialogs in the top window the message is for.
  HWND top = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (top != nullptr && (GetWindowLongPtrW(top, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0 &&
      IsDialogMessageW(top, &message))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

int RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
  return static_cast<int>(message.wParam);
}

void PumpUntil(const std::function<bool()>& done, HANDLE wake) {
  bool quit = false;
  WPARAM code = 0;
  while (!done()) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = true;
        code = message.wParam;
        continue;
      }
      Dispatch(message);
      if (done()) break;
    }
    if (done()) break;
    MsgWaitForMultipleObjectsEx(wake != nullptr ? 1 : 0, wake != nullptr ? &wake : nullptr, 50, QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
  if (quit) PostQuitMessage(static_cast<int>(code));
}

void PumpFor(int ms) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms > 0 ? ms : 0);
  bool once = false;
  PumpUntil([&] { return std::exchange(once, true) && GetTickCount64() >= end; });
}

void RunOffThread(const std::function<void()>& work) {
  HANDLE wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> finished{false};
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
    SetEvent(wake);
  });
  PumpUntil([&] { return finished.load(); }, wake);
  worker.join();
  CloseHandle(wake);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace zelvar::winui
