#include "platform/DynamicLibrary.h"

#include "platform/win32/WideText.h"

#include <windows.h>

#include <utility>

namespace zelvar {

// 7-Zip's library travels beside the program; Windows has no shared copy to fall back on.
std::string SevenZipLibraryName() { return "7z.dll"; }
std::string SystemSevenZipLibrary() { return {}; }

bool TDynamicLibrary::Open(const std::string& path, std::string* error) {
  Close();
  // Never the current folder: a bare name is a system library from System32, a path is
  // that file, which finds what it needs in its own folder.
  const bool bare = path.find_first_of("/\\") == std::string::npos;
  handle_ = LoadLibraryExW(
      bare ? Wide(path).c_str() : WidePath(path).c_str(), nullptr,
      bare ? LOAD_LIBRARY_SEARCH_SYSTEM32 : LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (handle_ == nullptr && error != nullptr) *error = "cannot load " + path + ": " + SystemMessage(GetLastError());
  return handle_ != nullptr;
}

void TDynamicLibrary::Close() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(std::exchange(handle_, nullptr)));
}

void* TDynamicLibrary::Symbol(const char* name) const {
  return handle_ != nullptr ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}

}  // namespace zelvar
