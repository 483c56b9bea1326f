/*
 * Paints small pictures from filled rectangles, ellipses and polygons, with sizes taken as
 * fractions of the square's side. DrawGlyph centres a square in the box and hands it to the
 * painter for that glyph; GlyphBitmap sends the same drawing into a memory bitmap. Shapes are laid
 * over one another, so the order of the calls is part of the picture. Most colours pass through
 * Grey, which gives a disabled glyph its look. The helpers put the DC's old brush and pen back
 * before they delete their own.
 */
#include "winui/Glyphs.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace zelvar::winui {
namespace {

// Weighs red, green and blue 3:6:1 into one brightness, then moves it halfway to white. RGB(255,
// 204, 0) gives v = 198 and a grey of 226; even black becomes 127, so a disabled glyph has no dark
// parts.
COLORREF Grey(COLORREF c, bool enabled) {
  if (enabled) return c;
  const int v = (GetRValue(c) * 3 + GetGValue(c) * 6 + GetBValue(c)) / 10;
  const int washed = v + (255 - v) / 2;
  return RGB(washed, washed, washed);
}

void Fill(HDC dc, RECT r, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void Ellipse(HDC dc, RECT r, COLORREF fill, COLORREF line, int width) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, width, line);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  ::Ellipse(dc, r.left, r.top, r.right, r.bottom);
  // The old objects go back first: GDI can't properly delete a brush or pen that is still
  // selected.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void Polygon(HDC dc, std::initializer_list<POINT> points, COLORREF fill, COLORREF line) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, line);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  ::Polygon(dc, points.begin(), static_cast<int>(points.size()));
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void Frame(HDC dc, RECT r, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
}

// A 3:2 field in the middle of the square, with a thin frame, as the window's flags are.
RECT FlagField(RECT s) {
  // A side of 26 gives a field 17 high that starts 4 below the top of the square.
  const int h = (s.right - s.left) * 2 / 3;
  const int top = s.top + (s.bottom - s.top - h) / 2;
  return {s.left, top, s.right, top + h};
}

void Stripes(HDC dc, RECT f, std::initializer_list<COLORREF> colours, bool enabled) {
  const int n = static_cast<int>(colours.size());
  int i = 0;
  for (COLORREF c : colours) {
    // Both edges are computed from the whole height, so rounding leaves no gap or overlap between
    // bands: 17 pixels in three bands split at 5 and 11, for heights of 5, 6 and 6.
    RECT band{f.left, f.top + (f.bottom - f.top) * i / n, f.right, f.top + (f.bottom - f.top) * (i + 1) / n};
    Fill(dc, band, Grey(c, enabled));
    ++i;
  }
}

void Flag(HDC dc, RECT s, TGlyph glyph, bool enabled) {
  const RECT f = FlagField(s);
  const int w = f.right - f.left, h = f.bottom - f.top;
  switch (glyph) {
    case TGlyph::FlagRussia: Stripes(dc, f, {RGB(255, 255, 255), RGB(0, 57, 166), RGB(213, 43, 30)}, enabled); break;
    case TGlyph::FlagUnitedKingdom: {
      Fill(dc, f, Grey(RGB(1, 33, 105), enabled));
      // A fifth of the height, at least one pixel. It sets the thickness of the diagonals and half
      // the width of the white cross.
      const int t = std::max(1, h / 5);
      const int cx = f.left + w / 2, cy = f.top + h / 2;
      Polygon(dc,
              {{f.left, f.top},
               {f.left + t, f.top},
               {f.right, f.bottom - t},
               {f.right, f.bottom},
               {f.right - t, f.bottom},
               {f.left, f.top + t}},
              Grey(RGB(255, 255, 255), enabled), Grey(RGB(255, 255, 255), enabled));
      Polygon(dc,
              {{f.right, f.top},
               {f.right, f.top + t},
               {f.left + t, f.bottom},
               {f.left, f.bottom},
               {f.left, f.bottom - t},
               {f.right - t, f.top}},
              Grey(RGB(255, 255, 255), enabled), Grey(RGB(255, 255, 255), enabled));
      // The upright cross comes after both diagonals and covers their meeting point.
      Fill(dc, {cx - t, f.top, cx + t, f.bottom}, Grey(RGB(255, 255, 255), enabled));
      Fill(dc, {f.left, cy - t, f.right, cy + t}, Grey(RGB(255, 255, 255), enabled));
      // The red cross is narrower so that a white edge stays: with h = 17, t is 3 and r is 2,
      // which leaves one white pixel on either side.
      const int r = std::max(1, t * 2 / 3);
      Fill(dc, {cx - r, f.top, cx + r, f.bottom}, Grey(RGB(200, 16, 46), enabled));
      Fill(dc, {f.left, cy - r, f.right, cy + r}, Grey(RGB(200, 16, 46), enabled));
      break;
    }
    case TGlyph::FlagEurope: {
      Fill(dc, f, Grey(RGB(0, 51, 153), enabled));
      // With h = 17 the ring's radius is 5 and dot is 1, so each mark is 2 by 2 pixels. Without
      // the minimum of 1 the marks would be empty rectangles in a low field.
      const int cx = f.left + w / 2, cy = f.top + h / 2, ring = h * 3 / 10, dot = std::max(1, h / 12);
      for (int i = 0; i < 12; ++i) {
        // Twelve steps of 30 degrees, beginning at the right of the centre.
        const double a = i * 3.14159265358979 / 6;
        const int x = cx + static_cast<int>(std::lround(ring * std::cos(a)));
        const int y = cy + static_cast<int>(std::lround(ring * std::sin(a)));
        Fill(dc, {x - dot, y - dot, x + dot, y + dot}, Grey(RGB(255, 204, 0), enabled));
      }
      break;
    }
    case TGlyph::FlagNorthAmerica: {
      for (int i = 0; i < 7; ++i) {
        RECT band{f.left, f.top + h * i / 7, f.right, f.top + h * (i + 1) / 7};
        Fill(dc, band, Grey(i % 2 == 0 ? RGB(178, 34, 52) : RGB(255, 255, 255), enabled));
      }
      // The lower edge uses the same h * 4 / 7 as the end of the fourth band, so the two meet
      // exactly at any size. It must follow the bands, which would cover it.
      Fill(dc, {f.left, f.top, f.left + w * 2 / 5, f.top + h * 4 / 7}, Grey(RGB(60, 59, 110), enabled));
      break;
    }
    // DrawGlyph sends FlagAsia here: a disc on a white field.
    default: {
      Fill(dc, f, Grey(RGB(255, 255, 255), enabled));
      const int cx = f.left + w / 2, cy = f.top + h / 2, r = h * 3 / 10;
      Ellipse(dc, {cx - r, cy - r, cx + r, cy + r}, Grey(RGB(188, 0, 45), enabled), Grey(RGB(188, 0, 45), enabled), 1);
      break;
    }
  }
  // Comes last, since the fills above reach the edges of the field.
  Frame(dc, f, Grey(RGB(90, 90, 90), enabled));
}

void Info(HDC dc, RECT s, bool on, bool enabled) {
  const int side = s.right - s.left, pad = side / 8;
  RECT c{s.left + pad, s.top + pad, s.right - pad, s.bottom - pad};
  const COLORREF colour = Grey(on ? RGB(46, 139, 87) : RGB(150, 150, 150), enabled);
  Ellipse(dc, c, colour, colour, 1);
  const int cx = (c.left + c.right) / 2, t = std::max(1, side / 10);
  // The dot and then the stem of an "i". They stay white when disabled; only the disc behind them
  // is greyed.
  Fill(dc, {cx - t / 2 - 1, c.top + side / 5, cx + t / 2 + 1, c.top + side / 5 + t + 1}, RGB(255, 255, 255));
  Fill(dc, {cx - t / 2 - 1, c.top + side * 2 / 5, cx + t / 2 + 1, c.bottom - side / 6}, RGB(255, 255, 255));
  // The off state is a grey disc with a stroke across it from lower left to upper right, at least
  // two pixels wide so that it shows at small sizes.
  if (!on) {
    HPEN pen = CreatePen(PS_SOLID, std::max(2, side / 10), Grey(RGB(200, 30, 30), enabled));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, c.left + pad, c.bottom - pad, nullptr);
    LineTo(dc, c.right - pad, c.top + pad);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

void Gear(HDC dc, RECT s, bool enabled) {
  const int side = s.right - s.left;
  const int cx = s.left + side / 2, cy = s.top + side / 2;
  const COLORREF colour = Grey(RGB(90, 100, 115), enabled);
  // The eight teeth are circles centred at outer - tooth, so that their tips reach outer. With a
  // side of 26 they are centred 9 from the middle with radius 2, and overlap the body of radius 8.
  const int outer = side * 7 / 16, tooth = std::max(1, side / 10);
  for (int i = 0; i < 8; ++i) {
    const double a = i * 3.14159265358979 / 4;
    const int x = cx + static_cast<int>(std::lround((outer - tooth) * std::cos(a)));
    const int y = cy + static_cast<int>(std::lround((outer - tooth) * std::sin(a)));
    Ellipse(dc, {x - tooth, y - tooth, x + tooth + 1, y + tooth + 1}, colour, colour, 1);
  }
  const int body = side * 5 / 16;
  Ellipse(dc, {cx - body, cy - body, cx + body, cy + body}, colour, colour, 1);
  const int hole = side / 8;
  // The hole is painted in the button face colour, not left open, so it looks like a hole only on
  // that background.
  Ellipse(dc, {cx - hole, cy - hole, cx + hole, cy + hole}, GetSysColor(COLOR_BTNFACE), colour, 1);
}

void FolderShape(HDC dc, RECT s, bool enabled) {
  const int side = s.right - s.left, l = s.left + side / 10, r = s.right - side / 10;
  const int t = s.top + side / 4, b = s.bottom - side / 5;
  const COLORREF back = Grey(RGB(222, 170, 40), enabled), front = Grey(RGB(250, 204, 80), enabled);
  // The back sheet with its tab goes first; the front sheet then covers all but its top and is
  // outlined in the back's colour.
  Polygon(dc,
          {{l, t}, {l + side / 3, t}, {l + side / 3 + side / 10, t + side / 10}, {r, t + side / 10}, {r, b}, {l, b}},
          back, back);
  Polygon(dc, {{l, t + side / 4}, {r, t + side / 4}, {r, b}, {l, b}}, front, back);
}

void ZipShape(HDC dc, RECT s, bool enabled) {
  const int side = s.right - s.left;
  RECT box{s.left + side / 5, s.top + side / 8, s.right - side / 5, s.bottom - side / 8};
  Fill(dc, box, Grey(RGB(120, 90, 160), enabled));
  Frame(dc, box, Grey(RGB(70, 50, 100), enabled));
  // The loop below advances by step, so the minimum of 2 also keeps it from standing still on a
  // tiny square.
  const int cx = (box.left + box.right) / 2, step = std::max(2, side / 10);
  // Blocks alternate left and right of the centre and stop above the lowest quarter of the side,
  // where the pull is drawn. A side of 26 gives six blocks of 2 pixels.
  for (int y = box.top + 1, i = 0; y + step <= box.bottom - side / 4; y += step, ++i)
    Fill(dc, {i % 2 == 0 ? cx - step : cx, y, i % 2 == 0 ? cx : cx + step, y + step},
         Grey(RGB(240, 240, 240), enabled));
  Fill(dc, {cx - step, box.bottom - side / 4, cx + step, box.bottom - side / 10}, Grey(RGB(240, 240, 240), enabled));
}

void PlusMinus(HDC dc, RECT s, bool plus, bool enabled) {
  const int side = s.right - s.left;
  RECT box{s.left + side / 6, s.top + side / 6, s.right - side / 6, s.bottom - side / 6};
  Fill(dc, box, RGB(255, 255, 255));
  Frame(dc, box, Grey(RGB(100, 110, 130), enabled));
  const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2, arm = side / 5;
  const int t = std::max(1, side / 12);
  // The far edge of a fill is exclusive; the extra 1 makes both arms equal around the centre
  // pixel, 5 + 1 + 5 for a side of 26.
  Fill(dc, {cx - arm, cy - t / 2, cx + arm + 1, cy - t / 2 + t}, Grey(RGB(20, 40, 90), enabled));
  if (plus) Fill(dc, {cx - t / 2, cy - arm, cx - t / 2 + t, cy + arm + 1}, Grey(RGB(20, 40, 90), enabled));
}

}  // namespace

void DrawGlyph(HDC dc, const RECT& box, TGlyph glyph, bool enabled) {
  // The shorter edge decides: a box of 30 by 26 gives a square of 26, moved 2 to the right.
  const int side = std::min(box.right - box.left, box.bottom - box.top);
  const RECT s{box.left + (box.right - box.left - side) / 2, box.top + (box.bottom - box.top - side) / 2,
               box.left + (box.right - box.left - side) / 2 + side, box.top + (box.bottom - box.top - side) / 2 + side};
  switch (glyph) {
    case TGlyph::FlagRussia:
    case TGlyph::FlagUnitedKingdom:
    case TGlyph::FlagEurope:
    case TGlyph::FlagNorthAmerica:
    case TGlyph::FlagAsia: Flag(dc, s, glyph, enabled); break;
    case TGlyph::ServerInfoOn: Info(dc, s, true, enabled); break;
    case TGlyph::ServerInfoOff: Info(dc, s, false, enabled); break;
    case TGlyph::Settings: Gear(dc, s, enabled); break;
    case TGlyph::Folder: FolderShape(dc, s, enabled); break;
    case TGlyph::Zip: ZipShape(dc, s, enabled); break;
    case TGlyph::Collapse: PlusMinus(dc, s, false, enabled); break;
    case TGlyph::Expand: PlusMinus(dc, s, true, enabled); break;
  }
}

// The caller owns the bitmap and must delete it, as the menus do once they have closed.
HBITMAP GlyphBitmap(TGlyph glyph, int side) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made to match the screen DC: a fresh memory DC holds a monochrome bitmap, and one made to
  // match it would have no colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, side, side);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT r{0, 0, side, side};
  Fill(dc, r, GetSysColor(COLOR_MENU));
  DrawGlyph(dc, r, glyph, true);
  // Takes the bitmap out of the DC before the DC goes, so that the caller can use and delete it.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

}  // namespace zelvar::winui
