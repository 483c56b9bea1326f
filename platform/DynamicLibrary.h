// A shared library loaded at run time, its symbols kept private to it.
#pragma once

#include <string>
#include <utility>

namespace zelvar {

// The file name of 7-Zip's library on this system ("7z.so", "7z.dll"), and the one the
// system's own package installs (empty when there is none).
std::string SevenZipLibraryName();
std::string SystemSevenZipLibrary();

class TDynamicLibrary {
 public:
  TDynamicLibrary() = default;
  ~TDynamicLibrary() { Close(); }
  TDynamicLibrary(TDynamicLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  TDynamicLibrary& operator=(TDynamicLibrary&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  TDynamicLibrary(const TDynamicLibrary&) = delete;
  TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;

  // Loads the library with all its references resolved now. Its exports stay out of the
  // process's global symbol table, so a generic name it exports (GetLastError, MyAlloc)
  // never shadows another library's. On failure gives false and the system's reason.
  bool Open(const std::string& path, std::string* error);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  // The address of an exported symbol, or null when the library has none of that name.
  void* Symbol(const char* name) const;

  // The exported function name as a pointer of type Function, or null.
  template <class Function>
  Function Export(const char* name) const {
    return reinterpret_cast<Function>(Symbol(name));
  }

 private:
  void* handle_ = nullptr;
};

}  // namespace zelvar
