#include "platform/SystemTraits.h"

namespace zelvar {

// The native window is still to come: until then the console program is the whole program.
const RSystemTraits& ThisSystem() {
  static constexpr RSystemTraits kWindows{
      .WinePrefixes = false, .StopSignals = false, .WindowNeedsDisplay = false, .HasWindowProgram = false};
  return kWindows;
}

}  // namespace zelvar
