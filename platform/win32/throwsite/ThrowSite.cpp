// Notes where each C++ exception is thrown, then throws it as the runtime would. The
// Windows program is linked statically, so the hook wraps the runtime's __cxa_throw at
// link time (--wrap) instead of finding the next definition at run time.
#include <atomic>
#include <cstdint>
#include <typeinfo>

namespace zelvar {
extern std::atomic<std::uintptr_t> gLastThrowAddress;
}

extern "C" {

[[noreturn]] void __real___cxa_throw(void* exception, std::type_info* type, void (*destructor)(void*));

[[noreturn]] void __wrap___cxa_throw(void* exception, std::type_info* type, void (*destructor)(void*)) {
  zelvar::gLastThrowAddress.store(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
  __real___cxa_throw(exception, type, destructor);
}

}  // extern "C"
