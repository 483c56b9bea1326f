// The folders a Wine prefix needs for itself: its drive links, the Windows folder, the
// profile folders of its users, the shared program folders. Outside input never makes the
// program walk or remove one of them.
#pragma once

#include <string>

namespace zelvar {

// resolvedFolder and resolvedPrefix: absolute, links resolved, no trailing separator.
// True for <prefix>/dosdevices and below, and below <prefix>/drive_c for windows/ and
// everything in it, users/, users/<u>, users/<u>/<folder>, users/<u>/AppData/<folder>,
// ProgramData/, "Program Files/" and "Program Files (x86)/" (letter case ignored, as
// Windows ignores it).
bool IsWinePrefixSystemFolder(const std::string& resolvedFolder, const std::string& resolvedPrefix);

}  // namespace zelvar
