/*
 * Builds a demo World of Tanks client inside a Wine-style prefix: registry files, game files,
 * mods, logs, replays, caches and an optional bulk load. MakeDemoClient checks its options and the
 * target first, works out the paths, then runs the Make… helpers one after another. They share a
 * single TWriter, which creates the files and counts them, and a single TSizes, whose state
 * advances with each size drawn, so the order of the calls decides which file gets which size.
 * Several paths occur both in a generated text and as a real file, for instance the install
 * folder, the mod pack folders and the package list, and those pairs have to be changed together.
 */
#include "tools/demo_client/DemoClient.h"

#include "client/PathText.h"
#include "core/Crc32.h"
#include "platform/FsPath.h"
#include "platform/SystemTraits.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace zelvar::demo {
namespace fs = std::filesystem;
namespace {

constexpr const char* kVersion = "1.26.1.0";
constexpr const char* kVersionLine = " v.1.26.1.0 #546 ";

// Deterministic sizes, so two runs make the same tree.
class TSizes {
 public:
  // One step of a linear congruential generator; unsigned overflow wraps by definition, so the
  // sequence is the same on every platform. The shift by 33 keeps the upper 31 bits, as the low
  // bits of such a generator repeat after short periods. The result lies in 1..max, never 0. max
  // must be above zero because it is the divisor, and beyond 2^31 the upper part of the range
  // would not be reached.
  std::int64_t Next(std::int64_t max) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::int64_t>((state_ >> 33) % static_cast<std::uint64_t>(max)) + 1;
  }

 private:
  // The fixed start value makes runs repeatable. An extra Next call put in the middle shifts the
  // sizes of everything created after it.
  std::uint64_t state_ = 0x5A17E11ULL;
};

// Little-endian fields of a ZIP header.
void Put16(std::string& out, std::uint16_t v) {
  // Low byte first: 0x0102 is appended as 02 01.
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}
// The low half goes first, so the signature 0x04034b50 comes out as the bytes 50 4b 03 04, that is
// "PK" followed by 3 and 4.
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Creates the files of the tree and counts them. A file is counted as the last step of its method,
// after the checks, so one that threw is not included; folders and links made outside this class
// are not counted either.
class TWriter {
 public:
  // Read once at the end by MakeDemoClient for its FilesWritten.
  std::int64_t Written = 0;

  void Text(const fs::path& file, const std::string& text) {
    std::ofstream out = Create(file);
    out << text;
    // Closing flushes the buffer, so a full disk shows up in the stream's state only now; testing
    // before the close could miss it.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + Utf8Path(file));
    ++Written;
  }

  // A file of the given size without data blocks where the file system allows it: the
  // size is what the scan reads.
  void Sized(const fs::path& file, std::int64_t size) {
    // The returned stream is a temporary and closes at the end of this statement, so the file is
    // no longer open when it is resized by path.
    Create(file);
    fs::resize_file(file, static_cast<std::uintmax_t>(size));
    ++Written;
  }

  // A .wotmod package as the game takes it, a stored ZIP: the meta.xml, then a file of
  // zeros (without data blocks where the file system allows it) that brings the package to
  // the given size, as far as the two entries leave room.
  void Package(const fs::path& file, std::int64_t size, const std::string& meta, const std::string& padName) {
    // The fixed parts of the three ZIP records, without names: local header, central directory
    // entry and end record.
    constexpr std::int64_t kLocal = 30, kCentral = 46, kEnd = 22;
    const std::string metaName = "meta.xml";
    // Each name is stored twice, in its local header and in the central directory, while the meta
    // text is stored once. With a meta of 150 bytes and a padding name of 40, this is 60 + 92 + 22
    // + 16 + 80 + 150 = 420, so a size of 1000 leaves 580 bytes of padding.
    const std::int64_t overhead = kLocal * 2 + kCentral * 2 + kEnd + 2 * static_cast<std::int64_t>(metaName.size()) +
                                  2 * static_cast<std::int64_t>(padName.size()) +
                                  static_cast<std::int64_t>(meta.size());
    // A size below the overhead gives no padding, and the package then comes out larger than asked
    // for. This does occur as a case to handle, since the caller draws sizes from 1 upwards.
    const auto padSize = static_cast<std::uint32_t>(std::max<std::int64_t>(0, size - overhead));
    std::uint32_t padCrc = 0;
    const std::vector<char> zeros(1 << 16, '\0');
    // The header needs the checksum of zeros that are never written out, so it is computed over a
    // 64 KiB block again and again, each round continuing from the previous value.
    for (std::uint32_t left = padSize; left > 0;) {
      const std::uint32_t n = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(zeros.size()));
      padCrc = Crc32(padCrc, zeros.data(), n);
      left -= n;
    }
    // Name is a reference, so the strings have to outlive the array; here they are the local
    // metaName and the parameter padName.
    struct REntry {
      const std::string& Name;
      std::uint32_t Crc, Size, Offset;
    };
    const std::uint32_t metaSize = static_cast<std::uint32_t>(meta.size());
    // Offset is where the entry's local header starts. The second one follows the first header,
    // its name and the meta text: with 150 bytes of meta that is 30 + 8 + 150 = 188.
    const REntry entries[2] = {
        {metaName, Crc32(0, meta.data(), meta.size()), metaSize, 0},
        {padName, padCrc, padSize, static_cast<std::uint32_t>(kLocal + metaName.size()) + metaSize}};
    std::string head, central;
    // The fields of both headers from the version needed on: stored, no flags, 1980-01-01.
    const auto common = [](std::string& out, const REntry& e) {
      // In order: version needed, flags, method, time, date. A ZIP date holds the year since 1980
      // from bit 9, the month from bit 5 and the day below, so 0x21 is 0, 1, 1. A fixed date keeps
      // the bytes equal from run to run.
      Put16(out, 10), Put16(out, 0), Put16(out, 0), Put16(out, 0), Put16(out, 0x21);
      // Compressed and plain size are the same value because the entries are stored. The zero
      // after the name's length is the length of the extra field.
      Put32(out, e.Crc), Put32(out, e.Size), Put32(out, e.Size), Put16(out, static_cast<std::uint16_t>(e.Name.size()));
      Put16(out, 0);
    };
    std::ofstream out = Create(file);
    for (const REntry& e : entries) {
      head.clear();
      Put32(head, 0x04034b50);
      common(head, e);
      out << head << e.Name;
      // Compares addresses to tell the meta entry from the padding, which works because the loop
      // binds e by reference to the array's own elements.
      if (&e == &entries[0]) {
        out << meta;
      } else if (padSize > 0) {
        // Seeking ahead and writing just the last byte extends the file; the gap reads back as
        // zeros, which is what padCrc was computed over. The check for padSize above zero matters,
        // as the unsigned subtraction would wrap to about 4 GiB.
        out.seekp(padSize - 1, std::ios::cur);
        out.put('\0');
      }
      Put32(central, 0x02014b50);
      // The central entry has one field more than the local header before the shared ones, the
      // version that made it, so it is written ahead of common.
      Put16(central, 20);
      common(central, e);
      // Comment length, disk number, internal and external attributes, then the position of the
      // local header. The name must follow directly after these.
      Put16(central, 0), Put16(central, 0), Put16(central, 0), Put32(central, 0), Put32(central, e.Offset);
      central += e.Name;
    }
    // Both entries are written by now, so the current position is where the central directory
    // begins; the end record below needs it.
    const auto centralAt = static_cast<std::uint32_t>(out.tellp());
    std::string end;
    Put32(end, 0x06054b50);
    // Two disk numbers, then the count of entries on this disk and in total. Another entry in the
    // array would need both counts changed.
    Put16(end, 0), Put16(end, 0), Put16(end, 2), Put16(end, 2);
    Put32(end, static_cast<std::uint32_t>(central.size())), Put32(end, centralAt), Put16(end, 0);
    out << central << end;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + Utf8Path(file));
    ++Written;
  }

 private:
  // The file made empty, with its folders; a failure throws with the file's name.
  static std::ofstream Create(const fs::path& file) {
    // Opens first and creates folders only if that fails, which saves a folder check for each file
    // in a large tree. An existing file is emptied.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
      fs::create_directories(file.parent_path());
      out.open(file, std::ios::binary | std::ios::trunc);
    }
    if (!out) throw std::runtime_error("cannot create " + Utf8Path(file));
    return out;
  }
};

// Accepts a path that does not exist or an empty folder. The status is taken of the path itself
// without following links, so a link to a folder is refused as not being a folder.
void RequireEmptyTarget(const fs::path& target) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(target, error);
  if (!fs::exists(status)) return;
  if (!fs::is_directory(status)) throw std::runtime_error(Utf8Path(target) + " exists and is not a folder");
  if (!fs::is_empty(target)) throw std::runtime_error(Utf8Path(target) + " is not empty; give a new or empty folder");
}

// base/relative in the program's path form (forward slashes on every system), so that
// what the demo reports compares equal to what the program prints.
fs::path Below(const fs::path& base, const std::string& relative) { return FsPath(Utf8Path(base) + "/" + relative); }

std::string VersionXml() {
  return std::string("<version.xml>\n\t<appname>\t#menu:login/version\t</appname>\n\t<version>") + kVersionLine +
         "</version>\n\t<showLicense> 42 </showLicense>\n\t<ingameHelpVersion>\t1\t</ingameHelpVersion>\n"
         "\t<meta>\n\t\t<client> 2209645 </client>\n\t\t<overrides> 2191120 </overrides>\n"
         "\t\t<localization> 1252854 RU </localization>\n\t\t<realm> EU </realm>\n"
         "\t\t<branch> v1.26.1 </branch>\n\t\t<buildScriptsRevision> 2109719 </buildScriptsRevision>\n"
         "\t</meta>\n</version.xml>";
}

// The packages of a modern client, in the shape its paths.xml lists them.
struct RPackage {
  std::string Name;
  const char* Type;
};

// The single source for both paths.xml and the files below res/packages, so each package listed
// has its file. The list has 72 entries: 3 + 2 shared parts, the shaders, 20 maps twice, 6 others
// and 10 vehicle levels twice. Its order also decides which size each package file gets.
std::vector<RPackage> Packages() {
  std::vector<RPackage> packages;
  for (int part = 3; part >= 1; --part)
    packages.push_back({"shared_content-part" + std::to_string(part) + ".pkg", "sd,hd"});
  for (int part = 2; part >= 1; --part)
    packages.push_back({"shared_content_hd-part" + std::to_string(part) + ".pkg", "hd"});
  packages.push_back({"shaders.pkg", "sandbox,sd,hd"});
  static constexpr std::array kMaps = {"01_karelia",    "02_malinovka",  "03_campania_big", "04_himmelsdorf",
                                       "05_prohorovka", "06_ensk",       "07_lakeville",    "08_ruinberg",
                                       "10_hills",      "11_murovanka",  "13_erlenberg",    "14_siegfried_line",
                                       "17_munchen",    "18_cliff",      "19_monastery",    "23_westfeld",
                                       "28_desert",     "29_el_hallouf", "31_airfield",     "33_fjord"};
  for (const char* map : kMaps) {
    packages.push_back({std::string(map) + ".pkg", "sd,hd"});
    packages.push_back({std::string(map) + "_hd.pkg", "hd"});
  }
  for (const char* name : {"gui-part1", "gui-part2", "misc", "particles", "scripts", "audioww2"})
    packages.push_back({std::string(name) + ".pkg", "sd,hd"});
  for (int level = 1; level <= 10; ++level) {
    char name[32];
    std::snprintf(name, sizeof name, "vehicles_level_%02d", level);
    packages.push_back({std::string(name) + "-part1.pkg", "sd,hd"});
    packages.push_back({std::string(name) + "_hd-part1.pkg", "hd"});
  }
  return packages;
}

// A modern client's paths.xml, with two lines a mod pack added: one into a folder of its
// own inside the client and one to an absolute Windows path elsewhere on drive C.
std::string PathsXml(const std::vector<RPackage>& packages) {
  // The ModPack/gui and C:/Games/WoT_ExternalMods entries must match the folders that MakeMods
  // fills; the second is the external path set up in MakeDemoClient.
  std::string text = "<root>\n  <Paths>\n";
  text += std::string("    <Path cacheSubdirs=\"true\">./res_mods/") + kVersion + "</Path>\n";
  text += std::string("    <Path mask=\"*.wotmod\" mode=\"recursive\" root=\"res\">./mods/") + kVersion + "</Path>\n";
  text += "    <Path>./ModPack/gui</Path>\n";
  text += "    <Path>C:/Games/WoT_ExternalMods</Path>\n";
  text += "    <Packages>\n";
  for (const RPackage& package : packages)
    text += std::string("      <Package type=\"") + package.Type + "\">./res/packages/" + package.Name + "</Package>\n";
  text += "    </Packages>\n    <Path>./res</Path>\n  </Paths>\n</root>\n";
  return text;
}

// Nothing listens on the discard port of the loopback address, so a check against the
// update server fails at once instead of reaching the real servers.
std::string GameInfoXml(bool lesta) {
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") +
         "<protocol name=\"game_info\" version=\"5.0\" wgc_publisher_id=\"" + (lesta ? "lesta" : "wargaming") +
         "\">\n"
         "  <game>\n"
         "    <id>" +
         (lesta ? "WOT.RU.PRODUCTION" : "WOT.EU.PRODUCTION") +
         "</id>\n"
         "    <localization>RU</localization>\n"
         "    <chain_id_to_switch>sd3_hd3</chain_id_to_switch>\n"
         "    <part_versions>\n"
         "      <version name=\"client\" installed=\"1.26.1.546\" available=\"1.26.1.546\"/>\n"
         "      <version name=\"locale\" installed=\"1.26.1.546\" available=\"1.26.1.546\"/>\n"
         "      <version name=\"sdcontent\" installed=\"1.26.1.546\" available=\"1.26.1.546\"/>\n"
         "      <version name=\"hdcontent\" installed=\"0\" available=\"1.26.1.546\"/>\n"
         "    </part_versions>\n"
         "    <update_urls>\n"
         "      <value>http://127.0.0.1:9/</value>\n"
         "    </update_urls>\n"
         "  </game>\n"
         "</protocol>\n";
}

// relativeTo is written as passed, so the caller supplies it with its backslashes already doubled,
// as registry files hold them.
std::string RegistryHeader(const std::string& relativeTo) {
  return "WINE REGISTRY Version 2\n;; All keys relative to " + relativeTo + "\n\n#arch=win64\n";
}

// Where each publisher's launcher and per-user files live.
struct RPublisher {
  const char* GameCenterKey;  // the uninstall entry of its Game Center
  const char* GameCenterExe;  // below drive_c, with backslashes
  const char* ClientKey;      // the client's uninstall entry
  const char* UserFolder;     // below the roaming application data folder
};
// The executable is kept with backslashes because it goes into the registry text and, converted,
// into a path on disk. UserFolder only ever becomes part of a path and has forward slashes from
// the start.
constexpr RPublisher kWargaming = {"Wargaming.net Game Center", "ProgramData\\Wargaming.net\\GameCenter\\wgc.exe",
                                   "WOT.EU.PRODUCTION", "Wargaming.net/WorldOfTanks"};
constexpr RPublisher kLesta = {"Lesta Game Center", "ProgramData\\Lesta\\GameCenter\\lgc.exe", "LGC-WOT.RU.PRODUCTION",
                               "Lesta/MirTankov"};

// Takes a copy and converts it in place: "ProgramData\Lesta\GameCenter\lgc.exe" becomes
// "ProgramData/Lesta/GameCenter/lgc.exe", to be appended to drive_c.
std::string NativeBelowDriveC(std::string windowsPath) {
  std::replace(windowsPath.begin(), windowsPath.end(), '\\', '/');
  return windowsPath;
}

// A text as a registry file writes it: backslashes doubled.
std::string RegText(const std::string& text) {
  // Quotes get a backslash as well, since they would otherwise end the quoted value early: C:\a"b
  // becomes C:\\a\"b.
  std::string escaped;
  for (char c : text) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Writes the per-user registry: the shell folders and the uninstall entries of the Game Center and
// the client. AppData and InstallLocation have to name the same places as the roaming and
// ClientDir paths of MakeDemoClient, or a lookup through the registry would end at folders that
// were not made.
std::string UserReg(const std::string& user, const RPublisher& publisher) {
  // Four backslashes in the source are two in the string, which is already the registry's form;
  // home is therefore appended directly and must not go through RegText, which would double them
  // again.
  const std::string home = "C:\\\\users\\\\" + user;
  std::string text = RegistryHeader("\\\\User\\\\S-1-5-21-0-0-0-1000");
  text +=
      "\n[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1734825600\n"
      "#time=1db53f0c0a6e2a0\n";
  text += "\"AppData\"=\"" + home + "\\\\AppData\\\\Roaming\"\n";
  text += "\"Local AppData\"=\"" + home + "\\\\AppData\\\\Local\"\n";
  text += "\"Personal\"=\"" + home + "\\\\Documents\"\n";
  const std::string uninstall = "\n[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\";
  text += uninstall + publisher.GameCenterKey + "] 1734825600\n#time=1db53f0c0a6e2a0\n";
  // The icon is the executable's Windows path plus ",0", put together with single backslashes and
  // escaped as a whole.
  text += "\"DisplayIcon\"=\"" + RegText(std::string("C:\\") + publisher.GameCenterExe + ",0") + "\"\n";
  text += uninstall + publisher.ClientKey + "] 1734825600\n#time=1db53f0c0a6e2a0\n";
  text += "\"DisplayName\"=\"World of Tanks\"\n\"InstallLocation\"=\"C:\\\\Games\\\\World_of_Tanks\"\n";
  return text;
}

std::string PreferencesXml() {
  return "<root>\n\t<scriptsPreferences>\n\t\t<replayPrefs>\n\t\t\t<enabled>\ttrue\t</enabled>\n"
         "\t\t</replayPrefs>\n\t</scriptsPreferences>\n\t<graphicsPreferences>\n"
         "\t\t<graphicsSettingsVersion>\t17\t</graphicsSettingsVersion>\n\t</graphicsPreferences>\n</root>\n";
}

// The drive links of a prefix exist only where Wine prefixes do: on Windows the tree is a
// folder like any other, and the client in it is found by its path.
void MakePrefix(TWriter& writer, const fs::path& prefix, const std::string& user, const RPublisher& publisher) {
  if (ThisSystem().WinePrefixes) {
    fs::create_directories(prefix / "dosdevices");
    // The relative target is resolved from dosdevices, so the link still leads to this prefix's
    // drive_c after the whole tree is moved. The z: link leads to the root of the real file
    // system, so code that follows links from here leaves the demo tree.
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    fs::create_directory_symlink("/", prefix / "dosdevices" / "z:");
  }
  writer.Text(prefix / "system.reg", RegistryHeader("\\\\Machine"));
  writer.Text(prefix / "userdef.reg", RegistryHeader("\\\\User\\\\.Default"));
  writer.Text(prefix / "user.reg", UserReg(user, publisher));
  const fs::path userDir = Below(prefix, "drive_c/users/" + user);
  // These folders may stay empty, so they are created directly; the writer only makes the parent
  // folders of files.
  for (const char* folder : {"AppData/Local", "AppData/LocalLow", "Documents", "Desktop"})
    fs::create_directories(userDir / folder);
  // Same executable as the DisplayIcon in user.reg, so the path named there exists.
  writer.Sized(prefix / "drive_c" / NativeBelowDriveC(publisher.GameCenterExe), 2 << 20);
}

// Lays down the client's executables, its XML descriptions and one file per package. The
// executables and packages have a size but no real content, while the XML files are written in
// full because their text matters.
void MakeGameFiles(TWriter& writer, TSizes& sizes, const fs::path& client, const std::vector<RPackage>& packages,
                   bool lesta) {
  writer.Sized(client / "WorldOfTanks.exe", 1 << 20);
  writer.Sized(client / "WoTLauncher.exe", 3 << 20);
  writer.Sized(client / "win32/WorldOfTanks.exe", 40 << 20);
  writer.Sized(client / "win64/WorldOfTanks.exe", 48 << 20);
  writer.Sized(client / "win64/vivoxsdk.dll", 9 << 20);
  writer.Text(client / "version.xml", VersionXml());
  writer.Text(client / "paths.xml", PathsXml(packages));
  writer.Text(client / "game_info.xml", GameInfoXml(lesta));
  writer.Text(client / "app_type.xml",
              "<protocol name=\"app_type\" version=\"3.8\">\n  <app_type>wgc</app_type>\n</protocol>\n");
  // Up to 64 MiB each. Only one size is drawn per call, here and in the helpers below, so the
  // unspecified evaluation order of arguments cannot change the sequence.
  for (const RPackage& package : packages) writer.Sized(client / "res/packages" / package.Name, sizes.Next(64 << 20));
  writer.Sized(client / "res/audioww2/audio_mods.xml", 4096);
  writer.Sized(client / "res/text/lc_messages/menu.mo", 200000);
}

// Fills the places paths.xml points to: packages in mods, loose files in res_mods, the pack's own
// folder inside the client and the external folder next to it on drive C.
void MakeMods(TWriter& writer, TSizes& sizes, const fs::path& client, const fs::path& external) {
  const fs::path mods = client / "mods" / kVersion;
  struct RMod {
    const char* Id;
    const char* Version;
    const char* Name;
    const char* Description;
  };
  static constexpr RMod kMods[] = {
      {"com.modxvm.xfw", "10.8.1", "XVM Framework", "What XVM runs on."},
      {"com.modxvm.xvm", "11.3.0", "XVM", "Statistics, markers and a minimap of its own."},
      {"me.poliroid.modslist", "1.5.0", "Mods List", "The mods' buttons in the hangar."},
      {"izeberg.modssettingsapi", "1.6.3", "Mods Settings API", "One window for the settings of mods."},
      {"demo.battle_hits", "0.9", "Battle Hits", "The hits of the last battle."},
  };
  for (const RMod& mod : kMods) {
    const std::string id = mod.Id;
    const std::string meta = std::string("<root>\n  <id>") + mod.Id + "</id>\n  <version>" + mod.Version +
                             "</version>\n  <name>" + mod.Name + "</name>\n  <description>" + mod.Description +
                             "</description>\n</root>\n";
    // The file name joins id and version, as in "com.modxvm.xfw_10.8.1.wotmod". The padding entry
    // is named after the part behind the last dot, here mod_xfw.pyc; an id without a dot would be
    // used whole, as npos + 1 wraps to 0.
    writer.Package(mods / (id + "_" + mod.Version + ".wotmod"), sizes.Next(4 << 20), meta,
                   "res/scripts/client/gui/mods/mod_" + id.substr(id.rfind('.') + 1) + ".pyc");
  }
  writer.Text(client / "mods/configs/poliroid/modslist.json", "{\"enabled\": true}\n");
  const fs::path resMods = client / "res_mods" / kVersion;
  writer.Text(resMods / "scripts/client/gui/mods/mod_demo.pyc", "demo bytecode\n");
  writer.Sized(resMods / "gui/maps/icons/vehicle/ussr-R04_T-34.png", 5120);
  writer.Sized(resMods / "gui/maps/icons/vehicle/germany-G04_PzVI_Tiger_I.png", 5340);
  writer.Text(client / "res_mods/configs/xvm/xvm.xc", "{ \"configVersion\": \"5.7.0\" }\n");
  writer.Text(client / "res_mods/configs/xvm/xvm.xc.sample", "{ }\n");
  writer.Sized(client / "ModPack/gui/flash/battleDamageIndicatorApp.swf", sizes.Next(1 << 20));
  writer.Text(client / "ModPack/gui/modpack.xml", "<modpack>demo</modpack>\n");
  writer.Sized(external / "sounds/voice_pack.bnk", sizes.Next(8 << 20));
  writer.Text(external / "readme.txt", "Files a mod installer put outside the client.\n");
}

// Adds what gathers around a client in use: updates, logs, leftovers, replays and screenshots in
// the client folder, and preferences and caches in the roaming one.
void MakeOtherCategories(TWriter& writer, TSizes& sizes, const fs::path& client, const fs::path& roaming) {
  writer.Sized(client / "Updates/wot_1.26.1.546_client_patch.wgpkg", 300LL << 20);
  writer.Text(client / "Updates/update_log.txt", "patch downloaded\n");
  writer.Text(client / "python.log", "2024-11-03 12:01:00: [NOTE] Client started\n");
  writer.Text(client / "xvm.log", "XVM started\n");
  writer.Text(client / "paths.xml.bak", "<root></root>\n");
  // An empty text still creates the file, with zero length, and counts it.
  writer.Text(client / "win64/WorldOfTanks.exe.tmp", "");
  for (const char* replay : {"20241103_1201_ussr-R04_T-34_05_prohorovka.wotreplay",
                             "20241104_2015_germany-G04_PzVI_Tiger_I_01_karelia.wotreplay", "temp.wotreplay"})
    writer.Sized(client / "replays" / replay, sizes.Next(3 << 20));
  // One extension is in capitals, so matching by extension meets both letter cases.
  for (const char* shot : {"shot_001.jpg", "shot_002.png", "shot_003.JPG"})
    writer.Sized(client / "screenshots" / shot, sizes.Next(2 << 20));
  // This is the path reported as Preferences in the result.
  writer.Text(roaming / "preferences.xml", PreferencesXml());
  for (int i = 1; i <= 4; ++i)
    writer.Sized(roaming / "dossier_cache" / ("ZXUtZXUtMTIzNDU2" + std::to_string(i) + ".dat"), sizes.Next(256 << 10));
  writer.Sized(roaming / "battle_results/123456/1730635260.dat", 40960);
  writer.Text(roaming / "custom_data/123456.dat", "custom\n");
  writer.Text(roaming / "xvm/tokens/tokens.json", "{\"demo\": \"token\"}\n");
  writer.Sized(roaming / "xvm/cache/stat.db", 65536);
  writer.Text(roaming / "mods/poliroid.modslist/settings.json", "{}\n");
}

// Bulk files below one folder: 100 files per folder, 50 folders per set.
void MakeBulk(TWriter& writer, TSizes& sizes, const fs::path& base, const char* stem, const char* extension,
              std::int64_t count) {
  char name[96];
  for (std::int64_t i = 0; i < count; ++i) {
    // A new folder starts at every hundredth file. Making it here saves the writer a failed open
    // on the first file of each folder. A count of 0 creates nothing, not even the base folder.
    if (i % 100 == 0) {
      std::snprintf(name, sizeof name, "set_%03lld/pack_%02lld", static_cast<long long>(i / 5000),
                    static_cast<long long>(i / 100 % 50));
      fs::create_directories(base / name);
    }
    // File 12345 goes to set_002/pack_23: 12345 / 5000 is 2, and 123 % 50 is 23. The running
    // number continues across folders, so names are unique below base. The buffer holds 95
    // characters, and snprintf would cut a longer name silently, so a long new stem needs a larger
    // one.
    std::snprintf(name, sizeof name, "set_%03lld/pack_%02lld/%s_%07lld%s", static_cast<long long>(i / 5000),
                  static_cast<long long>(i / 100 % 50), stem, static_cast<long long>(i), extension);
    writer.Sized(base / name, sizes.Next(64 << 10));
  }
}

}  // namespace

// Throws on bad options or an occupied target before anything is written. A failure later on
// leaves the files made so far in place, and a second run into the same folder is then refused as
// not empty.
RDemoClient MakeDemoClient(const RDemoClientOptions& options) {
  if (options.Target.empty()) throw std::runtime_error("no target folder given");
  if (options.BulkFiles < 0 || options.ResFiles < 0) throw std::runtime_error("file counts cannot be negative");
  RequireEmptyTarget(options.Target);

  RDemoClient made;
  // Made absolute so the returned paths stay valid if the working directory changes; the trip
  // through Utf8Path gives them the same form as the paths from Below.
  made.Prefix = FsPath(Utf8Path(fs::absolute(options.Target)));
  made.ClientDir = Below(made.Prefix, "drive_c/Games/World_of_Tanks");
  const RPublisher& publisher = options.Lesta ? kLesta : kWargaming;
  const fs::path roaming =
      Below(made.Prefix, "drive_c/users/" + options.User + "/AppData/Roaming/" + publisher.UserFolder);
  made.Preferences = Below(roaming, "preferences.xml");
  made.Version = kVersion;
  const fs::path external = Below(made.Prefix, "drive_c/Games/WoT_ExternalMods");

  TWriter writer;
  TSizes sizes;
  MakePrefix(writer, made.Prefix, options.User, publisher);
  MakeGameFiles(writer, sizes, made.ClientDir, Packages(), options.Lesta);
  MakeMods(writer, sizes, made.ClientDir, external);
  MakeOtherCategories(writer, sizes, made.ClientDir, roaming);

  const std::int64_t bulk = options.BulkFiles;
  // Multiplies before dividing, as 55 / 100 alone would be 0. Each share rounds down, and the
  // cache takes the rest, so the total is exact: 1015 files give 558, 253, 101 and 103, and 7
  // files give 3, 1, 0 and 3.
  const std::int64_t resMods = bulk * 55 / 100, mods = bulk * 25 / 100, pack = bulk / 10;
  MakeBulk(writer, sizes, made.ClientDir / "res_mods" / kVersion / "gui/flash/atlases", "icon", ".dds", resMods);
  MakeBulk(writer, sizes, made.ClientDir / "mods" / kVersion / "demo.bulk", "demo.bulk_part", ".wotmod", mods);
  MakeBulk(writer, sizes, made.ClientDir / "ModPack/gui/bulk", "asset", ".xml", pack);
  MakeBulk(writer, sizes, roaming / "xvm/cache/bulk", "stat", ".json", bulk - resMods - mods - pack);
  // Counted by its own option and placed below res, apart from the shares of BulkFiles.
  MakeBulk(writer, sizes, made.ClientDir / "res/content/bulk", "content", ".model", options.ResFiles);

  made.FilesWritten = writer.Written;
  return made;
}

}  // namespace zelvar::demo
