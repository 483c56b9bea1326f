#include "platform/SystemTraits.h"

namespace zelvar {

// The console program is zelvar.com: the window program beside it is zelvar.exe.
const RSystemTraits& ThisSystem() {
  static constexpr RSystemTraits kWindows{
      .WinePrefixes = false, .StopSignals = false, .WindowNeedsDisplay = false, .WindowProgram = "zelvar.exe"};
  return kWindows;
}

}  // namespace zelvar
