/*
 * Asks the shell for a folder by identifier and turns the wide path it gives into the program's
 * own form.
 */
#include "platform/win32/KnownFolders.h"

#include "core/FolderPath.h"
#include "platform/win32/WideText.h"

#include <shlobj.h>

namespace zelvar {

std::string KnownFolder(const GUID& id) {
  wchar_t* path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path != nullptr)
    folder = WithoutTrailingSeparators(NarrowPath(path));
  // The shell's buffer is the caller's to free, whether the call succeeded or not; CoTaskMemFree
  // accepts null.
  CoTaskMemFree(path);
  return folder;
}

}  // namespace zelvar
