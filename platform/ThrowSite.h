// Where the last C++ exception was thrown, and which function of which module holds a code
// address, from the platform's own symbol information. Nothing is downloaded or loaded.
#pragma once

#include <cstdint>
#include <string>

namespace zelvar {

// The code address of the most recent throw in the process, 0 when unknown (the program
// was linked without the zelvar_throw_site library, or nothing was thrown yet).
std::uintptr_t LastThrowAddress();

struct RCodeSymbol {
  std::string Module = "Not found";     // the executable or library holding the address
  std::string Procedure = "Not found";  // the function, demangled
  std::uintptr_t Offset = 0;            // the address's offset in its module
};

RCodeSymbol LookupCodeAddress(std::uintptr_t address);

}  // namespace zelvar
