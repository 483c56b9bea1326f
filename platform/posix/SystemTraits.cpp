#include "platform/SystemTraits.h"

namespace zelvar {

const RSystemTraits& ThisSystem() {
  static constexpr RSystemTraits kLinux{
      .WinePrefixes = true, .StopSignals = true, .WindowNeedsDisplay = true, .HasWindowProgram = true};
  return kLinux;
}

}  // namespace zelvar
