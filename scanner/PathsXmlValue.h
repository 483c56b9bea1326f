// Turning the value of a paths.xml line into the path it names on this machine.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zelvar {

// The native path of a Windows absolute path ("C:\Games\x", "D:/Mods") inside the Wine
// prefix (empty when the client lies outside any prefix); nullopt when the drive is not
// mapped. The Windows path arrives with backslashes.
using TWindowsPathTranslator =
    std::function<std::optional<std::string>(const std::string& windowsPath, const std::string& winePrefix)>;

// Knows no drive mapping: every Windows path is absent.
std::optional<std::string> NoDriveMapping(const std::string& windowsPath, const std::string& winePrefix);
// The prefix's own mapping (dosdevices/<letter>:); absent outside a prefix.
std::optional<std::string> PrefixDriveMapping(const std::string& windowsPath, const std::string& winePrefix);

struct RValuePath {
  std::string Path;        // native and absolute; the Windows text when it could not be translated
  bool Translated = true;  // false: Path names nothing on this machine and is never tested
  bool Relative = false;   // the value was relative to the client folder
};

// "./x" and other relative values are below clientPath (the game's own folder); a native
// absolute value stays; a drive path goes through translate. Separators become '/', runs
// of them one, and "." and ".." steps are folded.
RValuePath PathOfValue(const std::string& value, const std::string& clientPath, const std::string& winePrefix,
                       const TWindowsPathTranslator& translate);

// A value that names a drive ("C:\...", "D:/...", "E:x") or a network share ("\\host\share").
bool IsWindowsPath(const std::string& value);

}  // namespace zelvar
