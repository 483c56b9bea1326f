/*
 * Holds the shared settings object, constructed at the first Settings() call.
 */
#include "settings/Globals.h"

namespace zelvar {

RSettingsGlobals& Settings() {
  static RSettingsGlobals globals;
  return globals;
}

}  // namespace zelvar
