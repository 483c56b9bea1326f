// .wotmod packages as players have them: real ZIPs made by Info-ZIP's zip (stored, as the
// game wants, or compressed, as a careless author packs them), with meta.xml texts in the
// styles authors write them, and a client updated from 1.25.1.0 to 1.26.1.0 that keeps
// both version folders.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "tests/support/ShellCommand.h"
#include "tests/support/TempTree.h"

namespace zelvar::test {

// A meta.xml in the plain style most authors copy.
inline std::string MetaXml(const std::string& id, const std::string& version, const std::string& name,
                           const std::string& description = "") {
  return "<root>\n\t<id>" + id + "</id>\n\t<version>" + version + "</version>\n\t<name>" + name +
         "</name>\n\t<description>" + description + "</description>\n</root>\n";
}

// Writes the package at relative (below the tree) holding files (name -> bytes).
inline std::string MakePackage(const TempTree& tree, const std::string& relative,
                               const std::map<std::string, std::string>& files, bool compressed = false) {
  static int made = 0;
  const std::string staging = "package-staging-" + std::to_string(++made) + "/";
  std::string names;
  for (const auto& [name, bytes] : files) {
    tree.File(staging + name, bytes);
    names += " " + ShellQuoted(name);
  }
  const std::string target = tree.Path(relative);
  tree.Folder(relative.substr(0, relative.rfind('/') + 1));
  // Under Wine zip runs on the Unix side, which names the paths its own way.
  const std::string from = ShellQuoted(JudgePath(tree.Path(staging)));
  const RCommandResult zip = RunShellCommand("cd " + from + " && zip -X -q " + (compressed ? "-9 " : "-0 ") +
                                             ShellQuoted(JudgePath(target)) + names + " 2>&1");
  RunShellCommand("rm -rf " + from);
  if (zip.ExitCode != 0) throw std::runtime_error("zip failed: " + zip.Output);
  return target;
}

// The client's folder (c below the tree), updated from 1.25.1.0 to 1.26.1.0: paths.xml names
// 1.26.1.0, the old folders stay with their packages and loose files.
struct RUpdatedClient {
  std::string Client;  // with the separator
};

inline RUpdatedClient MakeUpdatedClient(const TempTree& tree, const std::string& c = "client/") {
  const std::string cur = c + "mods/1.26.1.0/", old = c + "mods/1.25.1.0/";
  MakePackage(tree, cur + "com.poliroid.battle_results_1.3.2.wotmod",
              {{"meta.xml", MetaXml("com.poliroid.battle_results", "1.3.2", "Battle Results", "Last battle.")},
               {"res/scripts/client/gui/mods/mod_battle_results.pyc", "pyc-132"}});
  // The same id again, an older copy the player forgot: both are loaded.
  MakePackage(tree, cur + "old/com.poliroid.battle_results_1.3.0.wotmod",
              {{"meta.xml", MetaXml("com.poliroid.battle_results", "1.3.0", "Battle Results")},
               {"res/scripts/client/gui/mods/mod_battle_results.pyc", "pyc-130"}});
  // Windows-1251, declared, from a Russian author's Notepad.
  MakePackage(tree, cur + "ru.zoom_1.0.wotmod",
              {{"meta.xml",
                "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<root>\r\n<id>ru.zoom</id>\r\n"
                "<version>1.0</version>\r\n<name>\xC7\xF3\xEC</name>\r\n"
                "<description>\xD3\xE2\xE5\xEB\xE8\xF7\xE5\xED\xE8\xE5</description>\r\n</root>\r\n"},
               {"res/scripts/client/gui/mods/mod_zoom.pyc", "zoom"},
               {"res/gui/maps/vehicle_markers.xml", "zoom markers"}});
  // UTF-8 Cyrillic with a CDATA description; it carries the same file as the zoom.
  MakePackage(tree, cur + "me.marc.markers_2.0.wotmod",
              {{"meta.xml",
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n  <id>me.marc.markers</id>\n"
                "  <version>2.0</version>\n  <name>\xD0\x9C\xD0\xB0\xD1\x80\xD0\xBA\xD0\xB5\xD1\x80\xD1\x8B"
                "</name>\n  <description><![CDATA[Markers <b>over</b> tanks]]></description>\n</root>\n"},
               {"res/gui/maps/vehicle_markers.xml", "markers"}});
  MakePackage(tree, cur + "nometa.wotmod", {{"res/gui/nometa.txt", "n"}});
  MakePackage(tree, cur + "broken_1.0.wotmod",
              {{"meta.xml", "<root><id>broken.mod</id><version>1.0"}, {"res/gui/broken.txt", "b"}});
  MakePackage(tree, cur + "packed_1.0.wotmod",
              {{"meta.xml", MetaXml("net.packed", "1.0", "Packed")}, {"res/gui/packed.txt", std::string(4000, 'p')}},
              true);
  MakePackage(tree, cur + "net.sixth.sense_1.1.wotmod.disabled",
              {{"meta.xml", MetaXml("net.sixth.sense", "1.1", "Sixth Sense")},
               {"res/scripts/client/gui/mods/mod_zoom.pyc", "sixth"}});
  tree.File(cur + "garbage.wotmod", "not a zip at all");
  tree.File(cur + "readme.txt", "not a package");
  tree.File(c + "res_mods/1.26.1.0/scripts/client/gui/mods/mod_zoom.pyc", "loose zoom");
  tree.File(c + "res_mods/1.26.1.0/gui/flash/loose.swf", "swf");

  MakePackage(tree, old + "com.poliroid.battle_results_1.2.0.wotmod",
              {{"meta.xml", MetaXml("com.poliroid.battle_results", "1.2.0", "Battle Results")},
               {"res/scripts/client/gui/mods/mod_battle_results.pyc", "pyc-120"}});
  MakePackage(tree, old + "ru.zoom_0.9.wotmod",
              {{"meta.xml", MetaXml("ru.zoom", "0.9", "Zoom")}, {"res/scripts/client/gui/mods/mod_zoom.pyc", "z09"}});
  tree.File(c + "res_mods/1.25.1.0/configs/xvm/xvm.xc", "{}");
  tree.File(c + "res_mods/1.25.1.0/gui/flash/old.swf", "old swf");
  tree.File(c + "mods/configs/zoom.json", "{}");  // a mod's settings, no version folder
  return {tree.Path(c)};
}

// Every file and folder of the client's mods/, res_mods/ and safe mode folder with its bytes
// ("" for a folder); the demo's game files are large and no mods action's business.
inline std::map<std::string, std::string> ModsTreeOf(const std::string& client) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> tree;
  for (const char* top : {"mods", "res_mods", "zelvar-safe-mode"}) {
    if (!fs::exists(fs::path(client + top))) continue;
    tree[std::string(top) + "/"] = "";
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(fs::path(client + top))) {
      const std::string relative = fs::relative(e.path(), fs::path(client)).generic_string();
      tree[e.is_directory() ? relative + "/" : relative] = e.is_directory() ? std::string() : ReadWholeFile(e.path());
    }
  }
  return tree;
}
inline std::map<std::string, std::string> ModsTreeOf(const std::filesystem::path& client) {
  return ModsTreeOf(client.generic_string() + "/");
}

}  // namespace zelvar::test
