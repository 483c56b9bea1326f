/*
 * Loads a shared library at run time and looks up its symbols by name; Open closes the previous
 * library first, so pointers from Symbol must not be used after the next Open or Close.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace zelvar {

std::string SevenZipLibraryName() { return "7z.so"; }
std::string SystemSevenZipLibrary() { return "/usr/lib/p7zip/7z.so"; }

bool TDynamicLibrary::Open(const std::string& path, std::string* error) {
  Close();
  // Clears an older message, so that the one read below belongs to this dlopen.
  dlerror();
  // RTLD_NOW makes unresolved functions fail here, not at their first call.
  m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (m_handle == nullptr && error != nullptr) {
    const char* reason = dlerror();
    *error = reason != nullptr ? reason : "cannot load " + path;
  }
  return m_handle != nullptr;
}

void TDynamicLibrary::Close() {
  if (m_handle != nullptr) dlclose(std::exchange(m_handle, nullptr));
}

void* TDynamicLibrary::Symbol(const char* name) const { return m_handle != nullptr ? dlsym(m_handle, name) : nullptr; }

}  // namespace zelvar
