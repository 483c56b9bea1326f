// The text forms of Windows paths, as pure text so that every system can test them:
// drive letters, both separators, the long-path prefix (\\?\), letter case.
#pragma once

#include <string>
#include <string_view>

namespace zelvar {

// "C:", "C:\..." or "c:/..." (optionally behind "\\?\").
bool IsWindowsDrivePath(std::string_view path);
// Absolute for Windows: a drive with its root ("C:\...", "C:/..."), a share
// ("\\server\share", "//server/share") or a long-path form ("\\?\..."). "C:name"
// (the drive's working folder) and "\name" (the working drive's root) are not.
bool IsWindowsAbsolutePath(std::string_view path);
// A path in the program's form: forward slashes, no "\\?\" (a "\\?\UNC\" share becomes
// "//server/share").
std::string ProgramPathForm(std::string_view path);
// A path as Windows file functions take it: backslashes; an absolute drive or share path
// gets the long-path prefix, with "." and ".." folded first, since that form takes every
// name literally.
std::string LongPathForm(std::string_view path);
// One comparable form of an absolute Windows path for the removal guards: the program's
// form, "." and ".." folded, repeated and trailing separators removed (a drive root stays
// "c:/"), the letters made small the way Windows ignores their case.
std::string WindowsPathKey(std::string_view path);

}  // namespace zelvar
