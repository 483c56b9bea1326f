/*
 * Works out where the game keeps its preferences file and cache, and which cache files a cleanup
 * spares. Both path functions start from the roaming folder, read from the prefix's registry when
 * a prefix is given and from the system's special folders otherwise. GetPreferencesPath gives only
 * a file that exists; GameCacheFolderOf takes such a result and builds the folder itself when the
 * text is empty.
 */
#include "client/Preferences.h"

#include "client/PathText.h"
#include "core/AsciiCase.h"
#include "platform/Registry.h"
#include "platform/ShellFolders.h"

#include <optional>
#include <vector>

namespace zelvar {
namespace {

// The prefix user's roaming application data folder, in its Windows form.
std::optional<std::string> AppDataOf(const TRegistry& registry) {
  auto appData = registry.ReadString(
      RegistryRoot::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "AppData");
  if (appData && appData->empty()) appData.reset();
  return appData;
}

}  // namespace

std::string GetPreferencesPath(bool commonTest, bool isLesta, const std::string& winePrefix) {
  const std::string file = commonTest ? "preferences_ct.xml" : "preferences.xml";
  std::vector<std::string> folders;
  if (isLesta) folders.push_back("Lesta\\MirTankov\\");
  folders.push_back("wargaming.net\\WorldOfTanks\\");

  if (!winePrefix.empty()) {
    const PRegistry registry = PrefixRegistry(winePrefix);
    // A prefix whose registry can't be had ends the search; the user's own folder isn't tried in
    // its place.
    if (!registry) return {};
    const auto appData = AppDataOf(*registry);
    if (!appData) return {};
    for (const std::string& folder : folders) {
      // Windows ignores letter case here ("Wargaming.net" on disk); the translation does too.
      const std::string native = registry->ToNativePath(*appData + "\\" + folder + file);
      if (FileExists(native)) return native;
    }
    return {};
  }

  const std::string appData = GetSpecialFolder(CSIDL_APPDATA);
  if (appData.empty()) return {};
  for (std::string folder : folders) {
    for (char& c : folder)
      if (c == '\\') c = '/';
    if (const std::string path = appData + "/" + folder + file; FileExists(path)) return path;
  }
  return {};
}

std::string GameCacheFolderOf(const std::string& preferencesXml, bool isLesta, const std::string& winePrefix) {
  // The found file decides the folder, even for a Lesta client whose file turned up in the second
  // place searched.
  if (!preferencesXml.empty()) return ExtractFilePath(preferencesXml);
  std::string roaming;
  if (winePrefix.empty()) {
    roaming = GetSpecialFolder(CSIDL_APPDATA);
  } else if (const PRegistry registry = PrefixRegistry(winePrefix)) {
    if (const auto appData = AppDataOf(*registry)) roaming = registry->ToNativePath(*appData);
  }
  if (roaming.empty()) return {};
  return IncludeTrailingSeparator(roaming) + (isLesta ? "Lesta/MirTankov/" : "Wargaming.net/WorldOfTanks/");
}

bool IsKeptCacheFile(std::string_view path, bool keepPreferences, bool keepXVMTokens) {
  if (keepXVMTokens && path.find("xvm/tokens/") != std::string_view::npos) return true;
  if (!keepPreferences) return false;
  // For a bare name find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is taken
  // as the name.
  const std::string name = LowerAscii(path.substr(path.find_last_of('/') + 1));
  return name == "preferences.xml" || name == "preferences_ct.xml";
}

}  // namespace zelvar
