// The shell folders the program asks for, by their Windows identifiers.
#pragma once

#include <string>

namespace zelvar {

enum ShellFolderId : int {
  CSIDL_APPDATA = 0x001A,   // the user's roaming application data: the XDG config folder
  CSIDL_PERSONAL = 0x0005,  // the user's documents: the XDG documents folder
};

// The folder's current path without a trailing separator, or empty text when the
// identifier is unknown or the folder cannot be told.
// On Windows a Documents folder the system does not tell (redirected, removed) gives the
// user's profile folder.
std::string GetSpecialFolder(int folderId);
// False when GetSpecialFolder(CSIDL_PERSONAL) gave another folder than the user's
// documents, which the user is told when a backup goes there by default.
bool DocumentsFolderKnown();

}  // namespace zelvar
