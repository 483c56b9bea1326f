// On Windows there are no Wine prefixes: the system itself is the one "prefix", without
// a folder, and a Windows path is a native path.
#include "platform/WinePrefix.h"

namespace zelvar {

void SetWinePrefixOption(const std::string&) {}
std::string WinePrefixOption() { return {}; }
bool IsWinePrefix(const std::string&) { return false; }
std::vector<std::string> KnownWinePrefixes() { return {}; }
std::string WinePrefixHolding(const std::string&) { return {}; }
std::vector<std::string> DrivesInsidePrefix(const std::string&) { return {}; }

std::string WindowsToNative(const std::string&, const std::string& windowsPath) {
  return IsWindowsDrivePath(windowsPath) ? ProgramPathForm(windowsPath) : std::string();
}

std::string NativeToWindows(const std::string&, const std::string& nativePath) {
  std::string path = ProgramPathForm(nativePath);
  if (!IsWindowsDrivePath(path)) return {};
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

}  // namespace zelvar
