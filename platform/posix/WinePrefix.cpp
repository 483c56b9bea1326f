/*
 * Finds the Wine prefixes of the user and translates paths between their Windows and native forms.
 * KnownWinePrefixes gathers candidates from the environment, the home folder, Lutris and Steam,
 * then keeps those that IsWinePrefix accepts; a prefix set with SetWinePrefixOption replaces that
 * whole search. WinePrefixHolding goes the other way, from a path up to the prefix around it. The
 * translations rely on the links in the prefix's dosdevices folder, which tie a drive letter to a
 * native folder. File system errors mostly end in an empty result, not an exception.
 */
#include "platform/WinePrefix.h"

#include "platform/CaseFold.h"
#include "platform/FileRead.h"
#include "platform/LauncherConfigText.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

namespace zelvar {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kConfigFileCap = 1024 * 1024;  // Lutris and Steam files are a few KiB

// Guards prefixOption. The setter and the getter both lock it, and the getter returns a copy, so
// no reference escapes the lock.
std::mutex optionMutex;
std::string prefixOption;

std::string WithSeparator(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string ExpandHome(const std::string& path) {
  if (path == "~" || path.starts_with("~/")) {
    const std::string home = HomeDir();
    // HomeDir ends in a separator, so "~/Games" becomes /home/ann/ plus "Games", while "~" and
    // "~/" give the home folder alone. A form such as "~ann/x" is not expanded.
    if (!home.empty()) return home + (path.size() > 2 ? path.substr(2) : std::string());
  }
  return path;
}

// An absolute, lexically clean folder path with the separator.
std::string NormalFolder(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(ExpandHome(path)), ec);
  if (ec) return {};
  return WithSeparator(p.lexically_normal().string());
}

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool IsRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Entries of a folder sorted by name, so that the search order does not depend on the
// file system's.
std::vector<fs::path> SortedEntries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code ec;
  // A folder that is missing or cannot be read gives an empty list, and an error on the way ends
  // the list early. Callers can therefore pass folders that may not exist.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::string ReadSmallFile(const fs::path& path) {
  RFileText file = ReadFileCapped(path.string(), kConfigFileCap);
  return file.Status == ReadStatus::Ok ? std::move(file.Text) : std::string();
}

std::optional<RSteamApp> ReadAppManifest(const fs::path& file) { return ParseAppManifest(ReadSmallFile(file)); }

std::vector<RSteamApp> AppManifests(const fs::path& steamapps) {
  std::vector<RSteamApp> apps;
  for (const fs::path& entry : SortedEntries(steamapps)) {
    const std::string name = entry.filename().string();
    if (name.starts_with("appmanifest_") && name.ends_with(".acf"))
      if (auto app = ReadAppManifest(entry)) apps.push_back(std::move(*app));
  }
  return apps;
}

bool IsWorldOfTanksApp(const RSteamApp& app) {
  const std::string name = FoldCase(app.Name);
  // The Latin words are written in lower case to match a folded name, and the Cyrillic title is
  // folded at run time for the same reason. The "blitz" exclusion applies to the Latin title only.
  return (name.find("world of tanks") != std::string::npos && name.find("blitz") == std::string::npos) ||
         name.find(FoldCase("Мир танков")) != std::string::npos;
}

std::vector<std::string> SteamLibraries() {
  const std::string home = HomeDir();
  if (home.empty()) return {};
  std::vector<std::string> libraries;
  // Several of the roots below are often links to one installation. Comparing canonical paths
  // keeps such a library from being listed twice, and a folder without steamapps is not a library.
  auto add = [&](const std::string& folder) {
    std::error_code ec;
    const fs::path real = fs::canonical(fs::path(folder), ec);
    if (ec || !IsDirectory(real / "steamapps")) return;
    const std::string library = WithSeparator(real.string());
    if (std::find(libraries.begin(), libraries.end(), library) == libraries.end()) libraries.push_back(library);
  };
  for (const char* root :
       {".steam/steam/", ".steam/root/", ".local/share/Steam/", ".var/app/com.valvesoftware.Steam/.local/share/Steam/",
        ".var/app/com.valvesoftware.Steam/data/Steam/"}) {
    const std::string steam = home + root;
    if (!IsDirectory(steam)) continue;
    add(steam);
    // A library on another disk is known only through these lists, so the folders they name go
    // through the same check as the root itself.
    for (const char* list : {"steamapps/libraryfolders.vdf", "config/libraryfolders.vdf"})
      for (const std::string& library : SteamLibraryPaths(ReadSmallFile(steam + list))) add(library);
  }
  return libraries;
}

// Appends candidates in two groups. First come the prefixes of the matching games, looked for in
// all libraries because a prefix need not lie in the library that holds the game. Then come
// compatdata folders whose number has no app manifest, such as those of shortcuts to programs from
// outside Steam. Prefixes of other installed games are left out. The paths are not checked here;
// KnownWinePrefixes does that.
void AppendSteamPrefixes(std::vector<std::string>& out) {
  const std::vector<std::string> libraries = SteamLibraries();
  std::set<std::string> installed;
  std::vector<std::string> tanks;
  for (const std::string& library : libraries)
    for (const RSteamApp& app : AppManifests(library + "steamapps")) {
      installed.insert(app.Id);
      if (IsWorldOfTanksApp(app)) tanks.push_back(app.Id);
    }
  for (const std::string& id : tanks)
    for (const std::string& library : libraries) out.push_back(library + "steamapps/compatdata/" + id + "/pfx/");
  for (const std::string& library : libraries)
    for (const fs::path& entry : SortedEntries(library + "steamapps/compatdata"))
      if (installed.count(entry.filename().string()) == 0) out.push_back(entry.string() + "/pfx/");
}

// An XDG base folder from the environment when it is absolute, else its default below home.
std::string XdgFolder(const char* variable, const std::string& fallback) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] == '/' ? WithSeparator(value) : fallback;
}

// Where Lutris keeps its game configurations: older releases in the configuration
// folder, newer ones in the data folder; the Flatpak build in the same two below its
// own sandbox folder, which it uses as XDG_CONFIG_HOME and XDG_DATA_HOME.
std::vector<std::string> LutrisGameFolders(const std::string& home) {
  const std::string flatpak = home + ".var/app/net.lutris.Lutris/";
  std::vector<std::string> folders = {XdgFolder("XDG_CONFIG_HOME", home + ".config/") + "lutris/games",
                                      XdgFolder("XDG_DATA_HOME", home + ".local/share/") + "lutris/games",
                                      flatpak + "config/lutris/games", flatpak + "data/lutris/games"};
  // A custom folder must not hide the default one a user may still have.
  for (const std::string& standard : {home + ".config/lutris/games", home + ".local/share/lutris/games"})
    if (std::find(folders.begin(), folders.end(), standard) == folders.end()) folders.push_back(standard);
  return folders;
}

void AppendLutrisPrefixes(std::vector<std::string>& out) {
  const std::string home = HomeDir();
  if (home.empty()) return;
  for (const std::string& games : LutrisGameFolders(home)) {
    for (const fs::path& file : SortedEntries(games)) {
      if (file.extension() != ".yml") continue;
      for (std::string& prefix : LutrisPrefixes(ReadSmallFile(file))) out.push_back(std::move(prefix));
    }
  }
  // The folders directly below ~/Games are candidates too, for prefixes that no configuration file
  // names.
  for (const fs::path& entry : SortedEntries(home + "Games")) out.push_back(entry.string());
}

// Steam keeps a game and its prefix apart: for steamapps/common/Game the prefix is
// steamapps/compatdata/ID/pfx, with the ID taken from the manifest whose install folder is "Game".
// Only a folder directly below common matches, so PrefixAbove asks again at each level it climbs.
std::string SteamAppPrefix(const fs::path& gameFolder) {
  const fs::path common = gameFolder.parent_path();
  const fs::path steamapps = common.parent_path();
  if (common.filename() != "common" || steamapps.filename() != "steamapps") return {};
  for (const RSteamApp& app : AppManifests(steamapps))
    if (app.InstallDir == gameFolder.filename().string()) {
      const fs::path prefix = steamapps / "compatdata" / app.Id / "pfx";
      if (IsWinePrefix(prefix.string())) return WithSeparator(prefix.string());
    }
  return {};
}

}  // namespace

void SetWinePrefixOption(const std::string& prefix) {
  std::lock_guard lock(optionMutex);
  // A relative path is made absolute now, so a later change of the working folder does not move
  // the option. An empty prefix turns the option off.
  prefixOption = prefix.empty() ? std::string() : NormalFolder(prefix);
}

std::string WinePrefixOption() {
  std::lock_guard lock(optionMutex);
  return prefixOption;
}

bool IsWinePrefix(const std::string& folder) {
  if (folder.empty()) return false;
  const fs::path p(folder);
  // drive_c alone is not enough, since an ordinary folder may have that name; one of the registry
  // files must stand beside it.
  return IsDirectory(p / "drive_c") && (IsRegularFile(p / "system.reg") || IsRegularFile(p / "user.reg"));
}

std::vector<std::string> KnownWinePrefixes() {
  // An option that does not name a prefix gives an empty list and no search, so a mistyped folder
  // is not silently replaced by another prefix.
  if (const std::string option = WinePrefixOption(); !option.empty())
    return IsWinePrefix(option) ? std::vector<std::string>{option} : std::vector<std::string>{};

  // The order here is the order of the result: WINEPREFIX, then ~/.wine, then Lutris, then Steam.
  std::vector<std::string> candidates;
  if (const char* env = std::getenv("WINEPREFIX"); env != nullptr && *env != '\0') candidates.push_back(env);
  if (const std::string home = HomeDir(); !home.empty()) candidates.push_back(home + ".wine");
  AppendLutrisPrefixes(candidates);
  AppendSteamPrefixes(candidates);

  std::vector<std::string> prefixes;
  std::set<std::string> seen;
  for (const std::string& candidate : candidates) {
    const std::string folder = NormalFolder(candidate);
    if (!IsWinePrefix(folder)) continue;
    std::error_code ec;
    // Duplicates are found by the canonical path, but the folder is returned as it was named. If
    // ~/.wine links to /data/wine and both are candidates, the one that came first stays.
    const std::string identity = fs::canonical(fs::path(folder), ec).string();
    if (!ec && seen.insert(identity).second) prefixes.push_back(folder);
  }
  return prefixes;
}

namespace {

std::string PrefixAbove(fs::path current) {
  // A path with a trailing slash has an empty last component; dropping it makes the first step
  // look at the folder itself.
  if (current.filename().empty()) current = current.parent_path();
  while (true) {
    if (IsWinePrefix(current.string())) return WithSeparator(current.string());
    if (std::string steam = SteamAppPrefix(current); !steam.empty()) return steam;
    const fs::path parent = current.parent_path();
    // The root is its own parent, which ends the climb.
    if (parent == current) return {};
    current = parent;
  }
}

}  // namespace

std::string WinePrefixHolding(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  // The path as written is searched first. This needs no existing file, so a path to something not
  // yet created can still be placed in its prefix.
  const fs::path written = fs::absolute(fs::path(path), ec).lexically_normal();
  if (ec) return {};
  if (std::string prefix = PrefixAbove(written); !prefix.empty()) return prefix;
  // A client reached through a link (~/wot -> .../pfx/drive_c/Games/World_of_Tanks)
  // lies in the prefix of the folder the link names.
  const fs::path real = fs::canonical(written, ec);
  // canonical fails when the path does not exist, and an equal result would only repeat the first
  // search.
  if (ec || real == written) return {};
  return PrefixAbove(real);
}

std::string WindowsToNative(const std::string& prefix, const std::string& windowsPath) {
  std::string_view path(windowsPath);
  if (path.starts_with("\\\\?\\")) path.remove_prefix(4);
  if (prefix.empty() || !IsWindowsDrivePath(path)) return {};
  // Setting bit 0x20 turns an ASCII capital into its small letter, so "C" finds the link named
  // "c:".
  const char letter = static_cast<char>(path[0] | 0x20);
  std::error_code ec;
  const fs::path root = fs::canonical(fs::path(prefix) / "dosdevices" / (std::string(1, letter) + ":"), ec);
  if (ec || !IsDirectory(root)) return {};

  // Windows resolves "." and ".." by the text, never above the drive's root.
  std::vector<std::string> parts;
  // Starts behind the drive letter and colon. "C:\Games\.\old\..\wot" gives the parts "Games" and
  // "wot"; doubled separators leave empty parts, which are skipped.
  for (std::size_t start = 2; start <= path.size();) {
    const std::size_t end = std::min(path.find_first_of("\\/", start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }

  // Walks down from the drive's folder, matching one part at a time against what is on disk. With
  // a folder "Games" and nothing like "wot" in it, "c:\games\wot" ends in "Games/wot".
  fs::path native = root;
  bool resolving = true;
  for (const std::string& part : parts) {
    // symlink_status does not follow the link, so a link whose target is missing still counts as
    // present under its name.
    if (resolving && !fs::exists(fs::symlink_status(native / part, ec))) {
      // Not there as written: the folder may hold it in another letter case.
      const std::string wanted = FoldCase(part);
      // If no entry matches, this part and those after it are appended as written, since nothing
      // below a missing folder can be looked up.
      resolving = false;
      for (const fs::path& entry : SortedEntries(native))
        if (FoldCase(entry.filename().string()) == wanted) {
          native = entry;
          resolving = true;
          break;
        }
      // native already points at the entry found, so the part must not be appended again.
      if (resolving) continue;
    }
    native /= part;
  }
  std::string result = native.string();
  // A bare drive such as "C:\" or a trailing separator asks for a folder, and the native form then
  // ends in a slash as well.
  const bool folder = path.size() == 3 || path.ends_with('\\') || path.ends_with('/');
  if (folder) result = WithSeparator(result);
  return result;
}

std::vector<std::string> DrivesInsidePrefix(const std::string& prefix) {
  std::vector<std::string> drives;
  if (prefix.empty()) return drives;
  std::error_code ec;
  const fs::path real = fs::canonical(fs::path(prefix), ec);
  if (ec) return drives;
  // The slash at the end keeps a neighbour such as /home/ann/.wine2 from counting as inside
  // /home/ann/.wine.
  const std::string inside = real.string() + "/";
  for (const fs::path& entry : SortedEntries(real / "dosdevices")) {
    const std::string name = entry.filename().string();
    if (name.size() != 2 || name[1] != ':') continue;
    const fs::path root = fs::canonical(entry, ec);
    if (ec || !IsDirectory(root)) continue;
    std::string text = root.string();
    // Both sides are canonical here. The usual c: link leads to drive_c and is kept, while z:
    // leads to the root of the file system and is left out. Two letters for one folder give one
    // entry.
    if (text.starts_with(inside) && std::find(drives.begin(), drives.end(), text) == drives.end())
      drives.push_back(std::move(text));
  }
  return drives;
}

// Chooses the drive whose folder lies deepest above the path. For /home/ann/.wine/drive_c/Games
// both z: (the root) and c: (drive_c) match; c: has the longer root, so the result is C:\Games.
std::string NativeToWindows(const std::string& prefix, const std::string& nativePath) {
  if (prefix.empty() || nativePath.empty()) return {};
  std::error_code ec;
  const fs::path absolute = fs::absolute(fs::path(nativePath), ec);
  if (ec) return {};
  // The path as written and with its links resolved: a folder linked out of drive_c
  // (Documents) keeps its C: form, a path through dosdevices/c: gets it.
  const std::string lexical = absolute.lexically_normal().string();
  // weakly_canonical resolves the part that exists and keeps the rest, so a file not yet created
  // can be translated too.
  const std::string resolved = fs::weakly_canonical(absolute, ec).string();
  std::vector<std::string> targets = {lexical};
  if (!ec && resolved != lexical) targets.push_back(resolved);

  char bestLetter = 0;
  std::string bestRoot, bestTarget;
  for (const fs::path& entry : SortedEntries(fs::path(prefix) / "dosdevices")) {
    const std::string name = entry.filename().string();
    // Wine also keeps device links such as com1 in this folder; only a small letter with a colon
    // is a drive.
    if (name.size() != 2 || name[1] != ':' || name[0] < 'a' || name[0] > 'z') continue;
    const fs::path root = fs::canonical(entry, ec);
    if (ec || !IsDirectory(root)) continue;
    const std::string rootText = root.string();
    for (const std::string& target : targets) {
      // A root of "/" needs its own test because adding a slash would make "//". For other roots
      // the added slash keeps drive_c2 out of drive_c.
      const bool inside = rootText == "/" || target == rootText || target.starts_with(rootText + "/");
      // Strictly longer, so a tie keeps the earlier find: the path as written before the resolved
      // one, and the lower drive letter.
      if (inside && (bestLetter == 0 || rootText.size() > bestRoot.size())) {
        bestLetter = name[0];
        bestRoot = rootText;
        bestTarget = target;
      }
    }
  }
  if (bestLetter == 0) return {};
  // Cuts the root and the slash after it. When the path is the root itself there is no such slash,
  // and the min keeps substr within the string; the result is then "C:\".
  std::string rest = bestTarget.substr(bestRoot == "/" ? 1 : std::min(bestRoot.size() + 1, bestTarget.size()));
  while (rest.ends_with('/')) rest.pop_back();
  std::replace(rest.begin(), rest.end(), '/', '\\');
  std::string result = std::string(1, static_cast<char>(bestLetter - 'a' + 'A')) + ":\\" + rest;
  // Trailing slashes were removed above, so a folder form is restored here, except after a bare
  // drive, which already ends in a backslash.
  if (nativePath.ends_with('/') && !result.ends_with('\\')) result += '\\';
  return result;
}

}  // namespace zelvar
