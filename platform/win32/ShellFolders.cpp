/*
 * Maps two CSIDL numbers to their known folders and gives an empty string for any other number.
 */
#include "platform/ShellFolders.h"

#include "platform/win32/KnownFolders.h"

#include <shlobj.h>

namespace zelvar {

std::string GetSpecialFolder(int folderId) {
  switch (folderId) {
    case CSIDL_PERSONAL: return KnownFolder(FOLDERID_Documents);
    case CSIDL_APPDATA: return KnownFolder(FOLDERID_RoamingAppData);
    default: return {};
  }
}

}  // namespace zelvar
