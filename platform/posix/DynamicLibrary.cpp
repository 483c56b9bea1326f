/*
 * Loads a shared object and looks up its symbols through one handle, which a new Open gives back
 * first.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace zelvar {

std::string SevenZipLibraryName() { return "7z.so"; }
std::string SystemSevenZipLibrary() { return "/usr/lib/p7zip/7z.so"; }

bool TDynamicLibrary::Open(const std::string& path, std::string* error) {
  Close();
  // Clears an error left by an earlier call, so the text read below belongs to this dlopen.
  dlerror();
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr && error != nullptr) {
    const char* reason = dlerror();
    *error = reason != nullptr ? reason : "cannot load " + path;
  }
  return handle_ != nullptr;
}

void TDynamicLibrary::Close() {
  if (handle_ != nullptr) dlclose(std::exchange(handle_, nullptr));
}

void* TDynamicLibrary::Symbol(const char* name) const { return handle_ != nullptr ? dlsym(handle_, name) : nullptr; }

}  // namespace zelvar
