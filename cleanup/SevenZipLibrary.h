// 7-Zip's archive library, loaded from a file and checked before any object is made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cleanup/SevenZipInterfaces.h"
#include "platform/DynamicLibrary.h"

namespace zelvar::sevenzip {

class TSevenZipLibrary {
 public:
  struct RLoadResult {
    std::shared_ptr<const TSevenZipLibrary> Library;  // null on failure
    std::string Error;                                // why it cannot be used
  };

  // Loads the library at path and checks that it is a 7-Zip module of the interface this
  // program declares (23.01 or later, no destructor slot) with the ZIP format. A library
  // that passed stays loaded for the life of the process and is shared by later calls.
  static RLoadResult Load(const std::string& path);
  // Unloads the library of that path when nothing but the shared list holds it, so that
  // its file can be removed (Windows keeps a loaded library's file). True when it is not
  // loaded afterwards. For the end of the run, after every archive is closed.
  static bool Release(const std::string& path);

  // A new Zip handler object (already AddRef'ed) answering interfaceId.
  HResult CreateZipObject(const Guid& interfaceId, void** out) const;

  // BSTRs handed to the library must come from its own allocator.
  Bstr AllocString(std::wstring_view text) const;
  void FreeString(Bstr text) const;
  // Frees what a PROPVARIANT filled by the library holds and empties it.
  void Clear(PropVariant& value) const;

  // (major << 16) | minor, 0x001A0002 for 26.02.
  std::uint32_t Version() const { return version_; }
  const std::string& Path() const { return path_; }

 private:
  TSevenZipLibrary() = default;
  std::string Check();

  std::string path_;
  TDynamicLibrary module_;
#if defined(_WIN32)
  TDynamicLibrary stringModule_;  // OleAut32, whose BSTRs 7z.dll frees
#endif
  CreateObjectFn createObject_ = nullptr;
  SysAllocStringFn allocString_ = nullptr;
  SysFreeStringFn freeString_ = nullptr;
  Guid zipClassId_ = CLSID_ZipHandler;
  std::uint32_t version_ = 0;
};

// The name of a result code and what it means, for messages.
std::string DescribeHResult(HResult code);

}  // namespace zelvar::sevenzip
