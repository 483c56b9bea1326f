// Hostile paths.xml lines against a real console deletion: whatever they name outside the
// game's world is listed and refused, and stays on the disk.
#include "console/ConsoleRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "tests/console/run/OfflineConsoleRun.h"

namespace zelvar {
namespace {

namespace fs = std::filesystem;

class ConfinementTest : public test::TOfflineConsoleRun {
 protected:
  // Puts the lines into paths.xml where the mod pack's own line was.
  void AddPathsXmlLines(const std::vector<std::string>& values) {
    const fs::path file = client.ClientDir / "paths.xml";
    std::string text = test::ReadWholeFile(file);
    std::string lines;
    for (const std::string& value : values) lines += "    <Path>" + value + "</Path>\n";
    const std::string anchor = "    <Path>./ModPack/gui</Path>\n";
    text.replace(text.find(anchor), anchor.size(), anchor + lines);
    std::ofstream(file, std::ios::binary) << text;
  }
  nlohmann::json DeleteAll() {
    Console({"--del-all", "--report=" + t.Path("report.json")});
    return Report();
  }
};

TEST_F(ConfinementTest, TargetsOutsideTheGameWorldAreListedRefusedAndKept) {
  // The client is <t>/prefix/drive_c/Games/World_of_Tanks; Z: is the Linux root.
  struct RTarget {
    std::string Value;   // the paths.xml line's value
    std::string Folder;  // where it leads, below the temporary folder
  };
  const std::vector<RTarget> targets = {
      {"../Sibling", "prefix/drive_c/Games/Sibling"},
      {"../../../../home/.ssh", "home/.ssh"},
      {"Z:" + t.Path("home/u/Documents"), "home/u/Documents"},
      {"C:/users/demo/Documents", "prefix/drive_c/users/demo/Documents"},
      {t.Path("abs/mods"), "abs/mods"},
      {"./ModPack/../../../../../abs/mods/..", "abs"},
  };
  std::vector<std::string> values;
  for (const RTarget& target : targets) {
    t.File(target.Folder + "/keep.txt");
    values.push_back(target.Value);
  }
  AddPathsXmlLines(values);

  const nlohmann::json r = DeleteAll();
  // A value ending in ".." names its folder with a separator: compared without.
  auto plain = [](std::string path) {
    return path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
  };
  std::set<std::string> outside, refused;
  for (const auto& record : r["ModifiedPathsXML"]["Records"])
    if (record.value("Outside", false)) outside.insert(plain(record["Path"].get<std::string>()));
  for (const auto& entry : r["Deleted"]["Refused"])
    if (entry["Reason"] == "outside the game's folders") refused.insert(entry["Path"].get<std::string>());
  for (const RTarget& target : targets) {
    const std::string folder = fs::path(t.Path(target.Folder)).lexically_normal().string();  // no trailing separator
    EXPECT_TRUE(fs::exists(folder + "/keep.txt")) << target.Value;
    EXPECT_EQ(outside.count(folder), 1u) << target.Value;
    EXPECT_EQ(refused.count(folder), 1u) << target.Value;
  }
  for (const auto& file : r["ExternalMods"]["Files"])
    EXPECT_EQ(file.get<std::string>().find("keep.txt"), std::string::npos);
  // The game's own external mods on drive C stay a target like before.
  EXPECT_FALSE(fs::exists(client.Prefix / "drive_c/Games/WoT_ExternalMods"));
}

}  // namespace
}  // namespace zelvar
