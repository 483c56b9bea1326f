// The small pictures of the flat tool buttons and the region menu, drawn with GDI at any
// scale: flags, the server state, settings, folder, archive, collapse and expand.
#pragma once

#include <windows.h>

namespace zelvar::winui {

enum class TGlyph {
  FlagRussia,
  FlagUnitedKingdom,
  FlagEurope,
  FlagNorthAmerica,
  FlagAsia,
  ServerInfoOn,
  ServerInfoOff,
  Settings,
  Folder,
  Zip,
  Collapse,
  Expand,
};

// Draws the glyph into the square of box (centred); a disabled one is drawn grey.
void DrawGlyph(HDC dc, const RECT& box, TGlyph glyph, bool enabled);
// The glyph as a bitmap of side pixels on the menu's background, for a menu item.
HBITMAP GlyphBitmap(TGlyph glyph, int side);

}  // namespace zelvar::winui
