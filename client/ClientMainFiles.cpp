/*
 * Lists the paths that belong to the game itself, built from the record alone without asking the
 * disk, so a listed path need not exist.
 */
#include "client/ClientMainFiles.h"

#include "client/PathText.h"

namespace zelvar {

std::vector<std::string> ClientMainFiles(const RWOTInfo& client) {
  std::vector<std::string> files;
  for (const std::string* path :
       {&client.WOTExe, &client.Win32Exe, &client.Win64Exe, &client.GameExe, &client.PathsXML, &client.VersionXML,
        &client.GameInfoXML, &client.AppTypeXML, &client.LauncherExe, &client.SevenZipDLL})
    if (!path->empty()) files.push_back(*path);
  if (!client.LauncherExe.empty()) files.push_back(ChangeExtension(client.LauncherExe, ".cfg"));
  // These names are added even when their own fields are empty, so the list may hold a path twice.
  if (!client.ClientPath.empty())
    for (const char* name : {"WorldOfTanks.exe", "paths.xml", "version.xml", "game_info.xml", "app_type.xml"})
      files.push_back(client.ClientPath + name);
  return files;
}

std::vector<std::string> ClientGameFolders(const RWOTInfo& client) {
  // Without this test an empty ClientPath would give relative folders such as "res/".
  if (client.ClientPath.empty()) return {};
  return {client.ClientPath + "res/", client.ClientPath + "win32/", client.ClientPath + "win64/"};
}

}  // namespace zelvar
