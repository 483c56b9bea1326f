// The restore window: the frontend's plan of a backup drawn as it is read (grouped by
// place, conflicts dark red, what cannot come back grey, the full path as hint), its
// progress, and Restore, Stop and Close.
#pragma once

#include "frontend/RestoreLogic.h"

#include <windows.h>

#include <functional>

namespace zelvar::winui {

// Shows the window modally over owner, in language, until its work is over or it is closed;
// true when anything came back. seen, when given, is told the window once it is up (tests drive it
// through its own messages).
bool RunRestoreWindow(HWND owner, RRestoreRequest request, unsigned language, TRestoreLogic::TRestoreRunner run,
                      const std::function<void(HWND window, const TRestoreLogic& logic)>& seen = {});

// The ids of its buttons.
inline constexpr int kRestoreButtonId = 11;
inline constexpr int kStopRestoreButtonId = 12;
inline constexpr int kCloseRestoreButtonId = 13;

}  // namespace zelvar::winui
