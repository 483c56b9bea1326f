// Notes where each C++ exception is thrown, then throws it as the runtime would. Linked
// only into programs that report exceptions (the window application and its tests).
#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <typeinfo>

namespace zelvar {
extern std::atomic<std::uintptr_t> gLastThrowAddress;
}

extern "C" {

using ThrowFunction = void (*)(void*, std::type_info*, void (*)(void*));

[[noreturn]] void __cxa_throw(void* exception, std::type_info* type, void (*destructor)(void*)) {
  zelvar::gLastThrowAddress.store(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
  // The next definition: the sanitizer's when it is there, else the C++ runtime's.
  static const ThrowFunction next = reinterpret_cast<ThrowFunction>(dlsym(RTLD_NEXT, "__cxa_throw"));
  next(exception, type, destructor);
  __builtin_unreachable();
}

}  // extern "C"
