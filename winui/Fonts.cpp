/*
 * Makes three GDI fonts for one dpi and measures text with them. Make frees the fonts it holds,
 * fills one LOGFONTW and turns it into the regular, bold and italic handles, which are good only
 * until the next Make or the end of the object. TextSize and CaptionSize both measure through
 * Measured, on a borrowed screen DC.
 */
#include "winui/Fonts.h"

#include "winui/Dpi.h"

#include <cwchar>
#include <initializer_list>

namespace zelvar::winui {
namespace {

// Runs only for a family that exists; returning 0 ends the enumeration at the first match.
int CALLBACK FoundFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FamilyInstalled(const wchar_t* family) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // The struct starts zeroed, so a name cut at this length still ends in a null.
  wcsncpy(wanted.lfFaceName, family, LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, FoundFamily, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

void TFonts::Free() {
  for (HFONT* f : {&normal_, &bold_, &italic_}) {
    if (*f != nullptr) DeleteObject(*f);
    *f = nullptr;
  }
}

void TFonts::Make(UINT dpi) {
  Free();
  LOGFONTW font{};
  static const bool segoe = FamilyInstalled(L"Segoe UI");
  if (segoe) {
    wcscpy(font.lfFaceName, L"Segoe UI");
    // Negative asks for the height of the characters, without the internal leading.
    font.lfHeight = -Scaled(15, dpi);
    font.lfCharSet = DEFAULT_CHARSET;
  } else {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font = metrics.lfMessageFont;
    // The system's font is given at the system's scale.
    HDC screen = GetDC(nullptr);
    const int system = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A height of -12 at a system dpi of 96 becomes -18 at 144.
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), system > 0 ? system : 96);
  }
  font.lfQuality = CLEARTYPE_QUALITY;
  normal_ = CreateFontIndirectW(&font);
  font.lfWeight = FW_BOLD;
  bold_ = CreateFontIndirectW(&font);
  font.lfWeight = FW_NORMAL;
  font.lfItalic = TRUE;
  italic_ = CreateFontIndirectW(&font);
}

namespace {

SIZE Measured(HFONT font, const wchar_t* text, int wrap, UINT prefix) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  RECT r{0, 0, wrap > 0 ? wrap : 0, 0};
  // DT_CALCRECT draws nothing and only sets r; without DT_NOPREFIX an "&" is left out of the
  // width.
  const UINT flags = DT_CALCRECT | prefix | (wrap > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextW(screen, text, -1, &r, flags);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

SIZE TextSize(HFONT font, const wchar_t* text, int wrap) { return Measured(font, text, wrap, DT_NOPREFIX); }
SIZE CaptionSize(HFONT font, const wchar_t* caption) { return Measured(font, caption, 0, 0); }

}  // namespace zelvar::winui
