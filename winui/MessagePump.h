// The window thread's message loop, and the loops it runs while long work goes on off it:
// every message is dispatched, with the keyboard of dialogs (Tab, Enter, Esc, mnemonics)
// for the window it belongs to.
#pragma once

#include <windows.h>

#include <functional>

namespace zelvar::winui {

// Runs until WM_QUIT; gives its exit code.
int RunMessageLoop();
// Dispatches messages until done() holds, sleeping while there are none; a WM_QUIT met on
// the way is posted again for the outer loop. wake: an event the worker sets at its end.
void PumpUntil(const std::function<bool()>& done, HANDLE wake = nullptr);
// Dispatches what is waiting, for ms milliseconds at least (0: once).
void PumpFor(int ms);
// Runs work on a worker thread while the window thread pumps; its exception comes back.
void RunOffThread(const std::function<void()>& work);

}  // namespace zelvar::winui
