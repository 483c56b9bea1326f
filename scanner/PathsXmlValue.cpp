#include "scanner/PathsXmlValue.h"

#include "platform/FileSystem.h"
#include "platform/WinePrefix.h"

namespace zelvar {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Every separator becomes sep, a run of separators one, and a "." step nothing.
std::string Normalised(const std::string& path, char sep) {
  std::string result;
  result.reserve(path.size());
  for (char c : path) {
    if (!IsSeparator(c)) {
      result += c;
      continue;
    }
    if (result.size() >= 2 && result.back() == '.' && result[result.size() - 2] == sep) result.pop_back();
    if (result.empty() || result.back() != sep) result += sep;
  }
  return result;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<std::string> NoDriveMapping(const std::string&, const std::string&) { return std::nullopt; }

std::optional<std::string> PrefixDriveMapping(const std::string& windowsPath, const std::string& winePrefix) {
  if (winePrefix.empty()) return std::nullopt;
  std::string native = WindowsToNative(winePrefix, windowsPath);
  if (native.empty()) return std::nullopt;
  return native;
}

bool IsWindowsPath(const std::string& value) {
  if (value.size() >= 2 && IsLetter(value[0]) && value[1] == ':') return true;
  return value.size() >= 2 && value[0] == '\\' && value[1] == '\\';
}

RValuePath PathOfValue(const std::string& rawValue, const std::string& clientPath, const std::string& winePrefix,
                       const TWindowsPathTranslator& translate) {
  // "\\?\C:\..." is the long form of a drive path.
  const std::string value = rawValue.rfind("\\\\?\\", 0) == 0 ? rawValue.substr(4) : rawValue;
  RValuePath result;
  if (value.rfind("./", 0) == 0) {
    result.Relative = true;
    result.Path = Normalised(clientPath + value.substr(2), '/');
  } else if (IsWindowsPath(value)) {
    const std::string windows = Normalised(value, '\\');
    // A share (\\host\share) has no drive to map.
    std::optional<std::string> native =
        windows.rfind("\\", 0) == 0 || !translate ? std::nullopt : translate(windows, winePrefix);
    // Where the system itself reads drive paths (Windows), the path is already native.
    if (!native && windows.rfind("\\", 0) != 0)
      if (std::string own = WindowsToNative({}, windows); !own.empty()) native = std::move(own);
    if (!native) {
      result.Path = windows;
      result.Translated = false;
      return result;
    }
    result.Path = Normalised(*native, '/');
  } else if (!value.empty() && IsSeparator(value[0])) {
    result.Path = Normalised(value, '/');
  } else {
    result.Relative = true;
    result.Path = Normalised(clientPath + value, '/');
  }
  // ".." is folded by the text before anything judges or shows the path: the folder it
  // names is where it leads, not where it starts.
  result.Path = AbsolutePath(result.Path);
  return result;
}

}  // namespace zelvar
