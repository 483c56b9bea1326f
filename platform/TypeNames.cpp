/*
 * Turns mangled type names into readable ones, and finds the type of a stored exception by
 * throwing it again and looking at it in the handler.
 */
#include "platform/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace zelvar {

std::string DemangledName(const char* mangled) {
  if (mangled == nullptr) return "unknown";
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

std::string ExceptionTypeName(const std::exception_ptr& error) {
  if (!error) return "unknown";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // Through the reference, typeid gives the thrown class itself, not std::exception.
    return DemangledName(typeid(e).name());
  } catch (...) {
    // Reached by throws such as an int; the runtime knows the current exception only inside a
    // handler.
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type != nullptr ? DemangledName(type->name()) : "unknown";
  }
}

}  // namespace zelvar
