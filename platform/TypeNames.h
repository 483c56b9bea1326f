// Readable C++ type names, for reports of exceptions that escaped.
#pragma once

#include <exception>
#include <string>

namespace zelvar {

// The compiler's mangled name made readable; the name itself when it cannot be.
std::string DemangledName(const char* mangled);

// The type of the exception error holds, readable; "unknown" when the runtime cannot say.
std::string ExceptionTypeName(const std::exception_ptr& error);

}  // namespace zelvar
