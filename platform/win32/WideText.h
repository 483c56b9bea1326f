// Text at the Windows boundary: the program's UTF-8 inside, UTF-16 at every system call.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zelvar {

std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
// A path as the file functions take it: backslashes, and the long-path form (\\?\)
// for an absolute path, so no length limit and no name rewriting applies.
std::wstring WidePath(std::string_view utf8Path);
// A path the system gave, in the program's form (forward slashes, no \\?\).
std::string NarrowPath(std::wstring_view utf16Path);
// The system's text for an error code, in UTF-8, without the trailing line break.
std::string SystemMessage(DWORD code);

}  // namespace zelvar
