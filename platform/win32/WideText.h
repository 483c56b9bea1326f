// Text at the Windows boundary: the program's UTF-8 inside, UTF-16 at every system call.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <system_error>

namespace zelvar {

// Names on NTFS are any UTF-16 units, a lone surrogate too: such a unit travels as WTF-8
// (its three-byte form), so a name comes back to the system exactly as it was listed.
std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
// A path as the file functions take it: backslashes, and the long-path form (\\?\)
// for an absolute path, so no length limit and no name rewriting applies.
std::wstring WidePath(std::string_view utf8Path);
// A path the system gave, in the program's form (forward slashes, no \\?\).
std::string NarrowPath(std::wstring_view utf16Path);
// The system's text for an error code, in UTF-8, without the trailing line break.
std::string SystemMessage(DWORD code);
// An error code of the system whose message is SystemMessage's.
std::error_code WindowsError(DWORD code);
// Why a WriteFile wrote nothing: its error, or ERROR_WRITE_FAULT when it claimed success,
// so that a write loop always ends.
DWORD FailedWriteCode();

}  // namespace zelvar
