// The path by which CreateProcessW can start a program that lies deeper than MAX_PATH.
#pragma once

#include <string>

namespace zelvar {

// The short (8.3) form of an absolute path, built name by name from what the listing
// reports (GetShortPathNameW itself is not safe beyond MAX_PATH everywhere: Wine); empty
// when a name is missing.
std::string ShortPathForm(const std::string& path);
// A path CreateProcessW takes: as it is below MAX_PATH; a longer one in its short form
// when the volume keeps those, else in the long-path form. Empty instead of the long-path
// form unless longFormAllowed (a working folder cannot have it).
std::wstring LaunchablePath(const std::string& path, bool longFormAllowed);

}  // namespace zelvar
