// The tree's check images as a state image list: the image index is the frontend's check
// state (0 none, 1 unchecked, 2 checked, 3 partly checked), drawn in the system's theme.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace zelvar::winui {

// A new image list of the four states at this scale, on the background colour given.
HIMAGELIST MakeCheckImages(HWND themed, UINT dpi, COLORREF background);

}  // namespace zelvar::winui
