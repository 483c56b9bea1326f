/*
 * Gives every caller the same record, built on the first call.
 */
#include "client/WOTInfo.h"

namespace zelvar {

RWOTInfo& CurrentClient() {
  static RWOTInfo record;
  return record;
}

}  // namespace zelvar
