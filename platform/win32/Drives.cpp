#include "platform/Drives.h"

#include "core/FolderPath.h"
#include "platform/WindowsPathForm.h"
#include "platform/win32/KnownFolders.h"
#include "platform/win32/WideText.h"

#include <shlobj.h>
#include <windows.h>

namespace zelvar {
namespace {

using TUnixName = char*(CDECL*)(const wchar_t*);

// Under Wine, the Unix folder a Windows path stands for; empty on Windows.
std::string UnixFolderOf(const std::wstring& path) {
  static const auto unixName = reinterpret_cast<TUnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unixName == nullptr) return {};
  char* name = unixName(path.c_str());
  if (name == nullptr) return {};
  std::string folder = WithoutTrailingSeparators(name);
  HeapFree(GetProcessHeap(), 0, name);
  return folder;
}

// A Wine drive is the prefix's own when it lies inside the folder that holds drive_c, as
// the Linux build takes a prefix's drives.
bool OutsideWinePrefix(const std::wstring& root) {
  static const std::string driveC = UnixFolderOf(L"C:\\");
  if (driveC.empty()) return false;  // Windows itself
  const std::string prefix = ContainingFolder(driveC) + "/";
  const std::string native = UnixFolderOf(root);
  return native.empty() || !(native + "/").starts_with(prefix);
}

}  // namespace

bool HasDriveLetters() { return true; }

DriveKind KindOfDrive(const std::string& driveRoot) {
  const std::string key = WindowsPathKey(driveRoot);
  if (!IsWindowsDrivePath(key)) return DriveKind::Other;
  const std::wstring root = Wide(key.substr(0, 2)) + L"\\";
  switch (GetDriveTypeW(root.c_str())) {
    case DRIVE_FIXED: return OutsideWinePrefix(root) ? DriveKind::Other : DriveKind::LocalFixed;
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM: return DriveKind::Removable;
    case DRIVE_REMOTE: return DriveKind::Network;
    default: return DriveKind::Other;
  }
}

RSystemPlaces SystemPlaces() {
  RSystemPlaces places;
  places.Windows = KnownFolder(FOLDERID_Windows);
  places.Profiles = KnownFolder(FOLDERID_UserProfiles);
  for (const GUID* id : {&FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86, &FOLDERID_ProgramData})
    if (std::string folder = KnownFolder(*id); !folder.empty()) places.ProgramFolders.push_back(std::move(folder));
  return places;
}

}  // namespace zelvar
