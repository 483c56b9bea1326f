// The main window's controls as the window draws them: which kind of Win32 control stands
// for each of the frontend's controls, in the order Tab visits them.
#pragma once

#include "frontend/WindowState.h"
#include "winui/Glyphs.h"

#include <cstddef>
#include <span>

namespace zelvar::winui {

enum class TKind {
  Label,   // a line of text
  Note,    // text that wraps
  Path,    // a read-only field
  Button,  // a push button with its caption
  Dots,    // "..." (its caption is its own)
  Check,   // a check box
  Group,   // the options' frame
  Tool,    // a flat button with a glyph
};

struct RControlSpec {
  TControl Control;
  TKind Kind;
  TGlyph Glyph = TGlyph::Settings;  // tools only
  bool Bold = false;
};

// Every control in Tab order (the order they are made in).
std::span<const RControlSpec> MainControls();
const RControlSpec* SpecOf(TControl control);

}  // namespace zelvar::winui
