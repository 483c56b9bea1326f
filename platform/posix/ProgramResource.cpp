#include "platform/ProgramResource.h"

namespace zelvar {

// An ELF program carries no resources: 7-Zip's library is a system package here.
std::string_view ProgramResource(const char*) { return {}; }

}  // namespace zelvar
