/*
 * Gives one constant record of platform traits, by a reference valid throughout the run.
 */
#include "platform/SystemTraits.h"

namespace zelvar {

const RSystemTraits& ThisSystem() {
  static constexpr RSystemTraits kLinux{
      .WinePrefixes = true, .StopSignals = true, .WindowNeedsDisplay = true, .WindowProgram = "zelvar-window"};
  return kLinux;
}

}  // namespace zelvar
