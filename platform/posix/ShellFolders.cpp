#include "platform/ShellFolders.h"

#include "platform/Paths.h"

namespace zelvar {

std::string GetSpecialFolder(int folderId) {
  std::string home = HomeDir();
  if (home.empty()) return {};
  switch (folderId) {
    case CSIDL_PERSONAL: return home + "Documents";
    case CSIDL_APPDATA: return home + ".config";
    default: return {};
  }
}

}  // namespace zelvar
