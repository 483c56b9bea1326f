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
std::string GetSpecialFolder(int folderId);

}  // namespace zelvar
