/*
 * Builds the state image list for a tree, one bitmap per check state. MakeCheckImages paints each
 * bitmap in a memory device context, and DrawState puts the box on it, through the visual theme if
 * one opens and with classic frame controls otherwise. The caller owns the list returned.
 */
#include "winui/CheckImages.h"

#include "winui/Dpi.h"

#include <uxtheme.h>
#include <vssym32.h>

namespace zelvar::winui {
namespace {

void DrawState(HDC dc, HTHEME theme, RECT box, int state) {
  if (theme != nullptr) {
    const int part = state == 2 ? CBS_CHECKEDNORMAL : state == 3 ? CBS_MIXEDNORMAL : CBS_UNCHECKEDNORMAL;
    DrawThemeBackground(theme, dc, BP_CHECKBOX, part, &box, nullptr);
    return;
  }
  UINT look = DFCS_BUTTONCHECK | DFCS_FLAT;
  if (state == 2) look |= DFCS_CHECKED;
  if (state == 3) look = DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_FLAT;
  DrawFrameControl(dc, &box, DFC_BUTTON, look);
}

}  // namespace

HIMAGELIST MakeCheckImages(HWND themed, UINT dpi, COLORREF background) {
  const int side = Scaled(16, dpi);
  const int box = Scaled(13, dpi);
  HIMAGELIST images = ImageList_Create(side, side, ILC_COLOR32, 4, 0);
  HTHEME theme = OpenThemeData(themed, L"BUTTON");
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  for (int state = 0; state < 4; ++state) {
    HBITMAP bitmap = CreateCompatibleBitmap(screen, side, side);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, side, side};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // Centres the box: at 96 dpi (16 - 13) / 2 = 1 pixel, at 192 dpi (32 - 26) / 2 = 3.
    const int at = (side - box) / 2;
    // State 0 stays plain background but still takes a place, so that index and state agree.
    if (state > 0) DrawState(dc, theme, RECT{at, at, at + box, at + box}, state);
    // The bitmap must leave the device context before the list can copy it.
    SelectObject(dc, old);
    ImageList_Add(images, bitmap, nullptr);
    DeleteObject(bitmap);
  }
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  if (theme != nullptr) CloseThemeData(theme);
  return images;
}

}  // namespace zelvar::winui
