// The window's fonts at one scale: Segoe UI 15 pixels as the window was laid out for,
// the system's message font where Segoe UI is missing; a bold one beside it.
#pragma once

#include <windows.h>

namespace zelvar::winui {

class TFonts {
 public:
  TFonts() = default;
  ~TFonts() { Free(); }
  TFonts(const TFonts&) = delete;
  TFonts& operator=(const TFonts&) = delete;

  void Make(UINT dpi);
  HFONT Normal() const { return normal_; }
  HFONT Bold() const { return bold_; }
  HFONT Italic() const { return italic_; }

 private:
  void Free();
  HFONT normal_ = nullptr;
  HFONT bold_ = nullptr;
  HFONT italic_ = nullptr;
};

// The size of text in a font, in pixels; several lines when wrap is given (the width). A
// caption's "&" marks its mnemonic and takes no room.
SIZE TextSize(HFONT font, const wchar_t* text, int wrap = 0);
SIZE CaptionSize(HFONT font, const wchar_t* caption);

}  // namespace zelvar::winui
