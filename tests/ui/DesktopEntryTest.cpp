/*
 * Reads the desktop entry from the source tree and checks the keys a desktop uses to list and
 * start the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// The [Desktop Entry] group's keys.
std::map<std::string, std::string> ReadEntry(const std::string& file) {
  std::ifstream in(file);
  std::map<std::string, std::string> keys;
  std::string line;
  bool inGroup = false;
  while (std::getline(in, line)) {
    // Any other group header ends the group, so its keys cannot replace those already read.
    if (!line.empty() && line[0] == '[') inGroup = line == "[Desktop Entry]";
    const auto eq = line.find('=');
    // Splits at the first equals sign: A=b=c gives b=c for A.
    if (inGroup && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

TEST(DesktopEntry, StartsTheWindowAndNamesAnIconThatShips) {
  const std::string data = std::string(ZELVAR_SOURCE_DIR) + "/data/";
  auto keys = ReadEntry(data + "zelvar.desktop");
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "Zelvar");
  EXPECT_EQ(keys["Exec"], "zelvar");  // no arguments: the window, not the console run
  EXPECT_EQ(keys["Terminal"], "false");
  EXPECT_NE(keys["Categories"].find(';'), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_regular_file(data + "icons/" + keys["Icon"] + ".svg"));
}

}  // namespace
