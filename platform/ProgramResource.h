// What the program's own file carries besides its code.
#pragma once

#include <string_view>

namespace zelvar {

// The bytes of the program file's raw-data resource of that name (Windows; they stay
// where they are while the program runs). Empty when the program carries none, and on
// systems without resources.
std::string_view ProgramResource(const char* name);

}  // namespace zelvar
