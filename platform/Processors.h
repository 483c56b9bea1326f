// How many processors this process may run on: the work of a walk is split by it.
#pragma once

namespace zelvar {

// At least 1.
unsigned UsableProcessors();

}  // namespace zelvar
