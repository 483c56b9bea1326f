// The user's folders that Windows names by identifier.
#pragma once

#include <windows.h>

#include <string>

namespace zelvar {

// The folder's path in the program's form, without a trailing separator; empty when the
// system does not tell.
std::string KnownFolder(const GUID& id);

}  // namespace zelvar
