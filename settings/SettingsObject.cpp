/*
 * Turns the settings globals into the JSON tree of the settings file and reads such a tree back
 * into them. Two tables pair key names with member pointers, so writing and reading loop over the
 * same lists and use the same keys. Reading looks a dotted key up in the object and then in the
 * defaults, converting leniently what it finds; the defaults therefore need the layout that
 * MakeSettingsObject gives. The globals are changed in place, and the order matters for the backup
 * name, which depends on the unique-name switch and on the folder.
 */
#include "settings/SettingsObject.h"

#include "core/AsciiCase.h"
#include "core/FolderPath.h"
#include "core/Language.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "settings/CompressionLevel.h"
#include "settings/Globals.h"
#include "settings/StoredPath.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace zelvar {
namespace {

using Flag = bool RSettingsGlobals::*;

// One key segment and the global behind it. A pointer to member names no particular
// RSettingsGlobals, so the same table serves the const one that is written and the mutable one
// that is read.
struct NamedFlag {
  const char* name;
  Flag flag;
};

// "system.components.<name>.selected", in the order of the scan's categories.
constexpr NamedFlag kComponents[] = {
    {"mods", &RSettingsGlobals::SelectedMods},
    {"resmods", &RSettingsGlobals::SelectedResMods},
    {"externalmods", &RSettingsGlobals::SelectedExternalMods},
    {"pathsxml", &RSettingsGlobals::SelectedPathsXml},
    {"gamecache", &RSettingsGlobals::SelectedGameCache},
    {"updates", &RSettingsGlobals::SelectedUpdates},
    {"gamelogs", &RSettingsGlobals::SelectedGameLogs},
    {"screenshots", &RSettingsGlobals::SelectedScreenshots},
    {"replays", &RSettingsGlobals::SelectedReplays},
};

// "system.options.backup.<name>": what goes into the backup archive.
constexpr NamedFlag kBackupCategories[] = {
    {"internalmods", &RSettingsGlobals::BackupInternalMods}, {"externalmods", &RSettingsGlobals::BackupExternalMods},
    {"gamecache", &RSettingsGlobals::BackupGameCache},       {"gamelogs", &RSettingsGlobals::BackupGameLogs},
    {"screenshots", &RSettingsGlobals::BackupScreenshots},   {"replays", &RSettingsGlobals::BackupReplays},
};

// The Windows program wrote some Booleans as the numbers -1 and 0.
int AsNumber(bool value) { return value ? -1 : 0; }

// The whole text has to be a number: "-1" gives -1, while "12px", " 12", "+5", an empty text and a
// number beyond 64 bits give none.
std::optional<std::int64_t> IntegerText(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Typed reads as lenient as the file's hand editors: a number is a Boolean (not 0 is
// true), a Boolean a number, a number written as text a number.
std::optional<std::int64_t> AsInteger(const SettingsJson& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_integer()) return value.get<std::int64_t>();  // unsigned ones wrap, as low bits are kept
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // Casting a double outside the 64-bit range is undefined behaviour. The bound lies just below
    // 2^63 (about 9.22e18), and NaN and the infinities are refused before it.
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(number);  // toward zero
  }
  if (value.is_string()) return IntegerText(value.get_ref<const std::string&>());
  return std::nullopt;
}

// Fractions are tested here and not left to AsInteger, which would cut 0.5 to 0 and make it false.
// Text other than true or false must be a whole number: "-1" is true, "0" is false, "yes" gives
// none.
std::optional<bool> AsBoolean(const SettingsJson& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_float()) return value.get<double>() != 0.0;
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (SameTextAscii(text, "true")) return true;
    if (SameTextAscii(text, "false")) return false;
  }
  if (const std::optional<std::int64_t> number = AsInteger(value)) return *number != 0;
  return std::nullopt;
}

std::optional<std::string> AsStoredPath(const SettingsJson& value) {
  if (!value.is_string()) return std::nullopt;
  return DecodeStoredPath(value.get_ref<const std::string&>());
}

// A key's value from the object, else from the defaults, else the fallback.
class Reader {
 public:
  Reader(const SettingsJson& object, const SettingsJson& defaults) : object_(object), defaults_(defaults) {}

  bool Boolean(std::string_view key, bool fallback) const { return First(key, AsBoolean).value_or(fallback); }
  std::int64_t Integer(std::string_view key, std::int64_t fallback) const {
    return First(key, AsInteger).value_or(fallback);
  }
  std::string Path(std::string_view key, const std::string& fallback) const {
    return First(key, AsStoredPath).value_or(fallback);
  }

 private:
  // A value that cannot be converted counts as missing, so the search moves on: a language of
  // "abc" in the object yields the one in the defaults. The optional is tested, not its content,
  // so a stored false or 0 still ends the search.
  template <class T>
  std::optional<T> First(std::string_view key, std::optional<T> (*convert)(const SettingsJson&)) const {
    for (const SettingsJson* source : {&object_, &defaults_})
      if (const SettingsJson* value = FindDotted(*source, key))
        if (std::optional<T> converted = convert(*value)) return converted;
    return std::nullopt;
  }

  // Both objects are borrowed, so a Reader must not outlive them.
  const SettingsJson& object_;
  const SettingsJson& defaults_;
};

}  // namespace

// Works byte by byte: "04/Jul/2024" would become "04.jul.2024". Letters outside ASCII keep their
// case.
std::string SettingsDateToday() {
  std::string date = UserShortDateToday();
  for (char& c : date) c = c == '/' ? '.' : LowerAscii(c);
  return date;
}

// Follows one key segment per turn; without a further dot, substr takes the whole rest as the last
// segment. A number or text in the middle of the way gives nullptr, as {"system": 5} does for
// "system.options". The result points into object and lasts only while that is neither changed nor
// destroyed. A key that itself contains a dot cannot be reached.
const SettingsJson* FindDotted(const SettingsJson& object, std::string_view dottedKey) {
  const SettingsJson* node = &object;
  while (true) {
    const std::size_t dot = dottedKey.find('.');
    if (!node->is_object()) return nullptr;
    const auto found = node->find(std::string(dottedKey.substr(0, dot)));
    if (found == node->end()) return nullptr;
    node = &*found;
    if (dot == std::string_view::npos) return node;
    dottedKey.remove_prefix(dot + 1);
  }
}

SettingsJson MakeSettingsObject(const RSettingsGlobals& g, std::uint16_t language, const std::string& date) {
  SettingsJson components = SettingsJson::object();
  // The double braces make an object, not an array: "mods" becomes {"selected": -1} when the flag
  // is set. AsBoolean reads the -1 back as true.
  for (const NamedFlag& c : kComponents) components[c.name] = {{"selected", AsNumber(g.*c.flag)}};

  SettingsJson backup = {
      {"enable", g.BackupEnabled},
      {"filename", EncodeStoredPath(g.BackupFileName)},
      {"genuniqfilename", g.BackupUniqueName},
      {"compressratioindex", g.BackupCompressRatio},
      {"folder", EncodeStoredPath(g.BackupFolder)},
  };
  for (const NamedFlag& c : kBackupCategories) backup[c.name] = g.*c.flag;

  // One key stands for both keep flags. If only one of them is set, true is stored, and reading it
  // back sets both.
  SettingsJson options = {
      {"language", language},
      {"debugmode", AsNumber(g.DebugMode)},
      {"storepreferenceandxvmtokens", g.KeepPreferences || g.KeepXVMTokens},
      {"backup", std::move(backup)},
      {"saveselectedcomponents", g.SaveSelectedComponents},
      {"saveselectedclientpath", g.SaveSelectedClientPath},
      {"scanstartup", g.ScanOnStartup},
      {"connectingtogameserver", g.ConnectToGameServer},
      {"downloadextendedlist", g.DownloadExtendedList},
      {"gamesearch",
       {{"filename", EncodeStoredPath(g.GameFileName)},
        {"currentfolder", g.SearchInCurrentFolder},
        {"systemregistry", g.SearchInRegistry}}},
      {"autocheckupdate", g.AutoCheckUpdate},
      {"sendstatistics", g.SendStatistics},
      {"window",
       {{"left", g.WindowLeft},
        {"top", g.WindowTop},
        {"width", g.WindowWidth},
        {"height", g.WindowHeight},
        {"maximized", g.WindowMaximized}}},
  };

  // TSettings::Load compares this version before it reads anything else from the object. The date
  // is not read back by ReadSettingsObject.
  SettingsJson settingsFile = {{"version", std::string(kSettingsFormatVersion)}, {"date", date}};
  SettingsJson system = SettingsJson::object();
  system["settingsfile"] = std::move(settingsFile);
  system["components"] = std::move(components);
  system["options"] = std::move(options);
  SettingsJson object = SettingsJson::object();
  object["system"] = std::move(system);
  return object;
}

// The fallback for most keys is the global's present value, so a key that neither the object nor
// the defaults can supply leaves its global alone.
void ReadSettingsObject(const SettingsJson& object, const SettingsJson& defaults, RSettingsGlobals& g,
                        std::uint16_t& language) {
  const Reader read(object, defaults);
  const std::string options = "system.options.";

  g.SaveSelectedClientPath = read.Boolean(options + "saveselectedclientpath", g.SaveSelectedClientPath);
  g.SaveSelectedComponents = read.Boolean(options + "saveselectedcomponents", g.SaveSelectedComponents);
  // With the switch off, the component flags keep their present values even when the object holds
  // others. The switch itself must be read first.
  if (g.SaveSelectedComponents)
    for (const NamedFlag& c : kComponents)
      g.*c.flag = read.Boolean(std::string("system.components.") + c.name + ".selected", g.*c.flag);

  // Every window expects 0 or 1; any other value leaves the language as it is.
  const auto stored = static_cast<std::uint16_t>(read.Integer(options + "language", language) & 0xFFFF);
  // After the mask a stored -1 is 65535, which fails this test.
  if (stored <= 1) language = stored;

  g.DebugMode = read.Boolean(options + "debugmode", g.DebugMode);
  const bool keep = read.Boolean(options + "storepreferenceandxvmtokens", g.KeepPreferences);
  g.KeepPreferences = keep;
  g.KeepXVMTokens = keep;
  g.BackupEnabled = read.Boolean(options + "backup.enable", g.BackupEnabled);

  // With unique names every run keeps the name made at start-up, so it writes a new archive.
  g.BackupUniqueName = read.Boolean(options + "backup.genuniqfilename", g.BackupUniqueName);
  if (!g.BackupUniqueName) {
    // The saved name is the user's file from now on: it is replaced only when they confirm.
    const std::string saved = read.Path(options + "backup.filename", {});
    // Empty here means that neither the object nor the defaults gave a name; the present name and
    // BackupNameChosen then stay. The comma keeps both assignments under the one condition.
    if (!saved.empty()) g.BackupFileName = saved, g.BackupNameChosen = true;
  }
  // A chosen folder takes the name made at start-up.
  g.BackupFolder = read.Path(options + "backup.folder", g.BackupFolder);
  // The separator lets a file name be appended directly: "/data/bk" becomes "/data/bk/". An empty
  // folder stays empty, since a lone separator would name the root.
  if (!g.BackupFolder.empty() && g.BackupFolder.back() != kSeparator) g.BackupFolder += kSeparator;
  // Has to follow the separator step. With the folder "/data/bk/", a start-up name of
  // "/home/u/a.zip" becomes "/data/bk/a.zip"; without unique names the saved name is left as read.
  if (g.BackupUniqueName && !g.BackupFolder.empty()) g.BackupFileName = g.BackupFolder + FileNameOf(g.BackupFileName);

  g.BackupCompressRatio =
      CompressionLevelFromSettings(read.Integer(options + "backup.compressratioindex", g.BackupCompressRatio));

  for (const NamedFlag& c : kBackupCategories) g.*c.flag = read.Boolean(options + "backup." + c.name, g.*c.flag);
  g.ScanOnStartup = read.Boolean(options + "scanstartup", g.ScanOnStartup);
  g.ConnectToGameServer = read.Boolean(options + "connectingtogameserver", g.ConnectToGameServer);
  g.DownloadExtendedList = read.Boolean(options + "downloadextendedlist", g.DownloadExtendedList);

  g.GameFileName = read.Path(options + "gamesearch.filename", g.GameFileName);
  g.SearchInCurrentFolder = read.Boolean(options + "gamesearch.currentfolder", g.SearchInCurrentFolder);
  g.SearchInRegistry = read.Boolean(options + "gamesearch.systemregistry", g.SearchInRegistry);
  g.AutoCheckUpdate = read.Boolean(options + "autocheckupdate", g.AutoCheckUpdate);
  g.SendStatistics = read.Boolean(options + "sendstatistics", g.SendStatistics);
  // Clamps while the value still has 64 bits, so that the cast to int cannot change it: 5000000000
  // becomes 100000. The limits also leave room for negative positions, which a window on a screen
  // left of or above the main one has.
  auto size = [&](const char* key, int fallback) {
    const std::int64_t value = read.Integer(options + "window." + key, fallback);
    return static_cast<int>(std::clamp<std::int64_t>(value, -100000, 100000));
  };
  g.WindowLeft = size("left", g.WindowLeft);
  g.WindowTop = size("top", g.WindowTop);
  // Unlike a position, a size cannot be negative: a stored width of -5 becomes 0.
  g.WindowWidth = std::max(0, size("width", g.WindowWidth));
  g.WindowHeight = std::max(0, size("height", g.WindowHeight));
  g.WindowMaximized = read.Boolean(options + "window.maximized", g.WindowMaximized);
}

}  // namespace zelvar
