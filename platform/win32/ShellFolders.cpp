#include "platform/ShellFolders.h"

#include "platform/DirectoryWalker.h"
#include "platform/win32/KnownFolders.h"

#include <shlobj.h>

namespace zelvar {
namespace {

// Documents as the system tells it; empty when it does not (redirected to a place that is
// not there, or removed).
std::string ToldDocuments() {
  std::string documents = KnownFolder(FOLDERID_Documents);
  return !documents.empty() && FolderExistsFollowing(documents) ? documents : std::string();
}

}  // namespace

std::string GetSpecialFolder(int folderId) {
  switch (folderId) {
    case CSIDL_PERSONAL: {
      // Without Documents the user's own profile folder, never a drive's root.
      std::string documents = ToldDocuments();
      return documents.empty() ? KnownFolder(FOLDERID_Profile) : documents;
    }
    case CSIDL_APPDATA: return KnownFolder(FOLDERID_RoamingAppData);
    default: return {};
  }
}

bool DocumentsFolderKnown() { return !ToldDocuments().empty(); }

}  // namespace zelvar
