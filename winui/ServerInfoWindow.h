// The update server's information window: the frontend's value of the last check drawn
// as a tree (the root bold, no highlight), with Collapse and Expand; Esc closes it.
#pragma once

#include "frontend/ServerInfoState.h"

#include <windows.h>

namespace zelvar::winui {

// Shows the window modally over owner until it is closed.
void RunServerInfoWindow(HWND owner, RServerInfoState state);

}  // namespace zelvar::winui
