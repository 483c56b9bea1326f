// Where things are on this machine: the program's own file, the temporary folder, the
// user's folders. Folder paths end with the separator.
#pragma once

#include <string>

namespace zelvar {

inline constexpr char kSeparator = '/';

// Full path of the running executable, empty when the system does not tell.
std::string ExecutablePath();
// The executable's folder, with the separator.
std::string ExecutableDir();
// The system's temporary folder ($TMPDIR, else /tmp/), with the separator.
std::string GetTempDir();
// The user's home folder ($HOME, else the password database), with the separator; empty when unknown.
std::string HomeDir();
// $XDG_CONFIG_HOME/zelvar/ (default ~/.config/zelvar/).
std::string ConfigDir();
// $XDG_STATE_HOME/zelvar/ (default ~/.local/state/zelvar/).
std::string StateDir();
// True when the executable's folder is the program's own and writable: a portable copy
// keeps its files beside itself. A folder shared with other programs (/usr/bin) is not.
bool IsPortableInstall();
// The one form in which the removal guards compare paths of this system: unchanged here
// on Linux; on Windows forward slashes, letter case folded, a drive root as "c:/".
std::string ComparablePathForm(std::string path);
// A path the user typed, in the program's form: unchanged on Linux; on Windows either
// separator becomes '/' and the long-path prefix goes.
std::string PathFromUser(std::string path);
// A new GUID in its braced upper-case text form, 38 characters.
std::string NewBracedGuid();

}  // namespace zelvar
