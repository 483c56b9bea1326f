/*
 * Holds the one shared check result as a function-local static, built on first use.
 */
#include "integrity/WOTUpdate.h"

namespace zelvar {

RWOTUpdate& WOTUpdate() {
  static RWOTUpdate result;
  return result;
}

}  // namespace zelvar
