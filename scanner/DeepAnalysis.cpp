/*
 * Compares the client's res, win32 and win64 folders with the server's file lists and adds
 * unlisted files to external. For each folder the listed names below it are gathered first, then
 * the walk leaves out whatever matches them or has an excluded extension. The walks share one
 * official set, refilled before each, so the order of the table decides what is left for the
 * caller.
 */
#include "scanner/DeepAnalysis.h"

#include "scanner/FileNames.h"

#include <array>
#include <string_view>

namespace zelvar {
namespace {

// True when path begins with folder + separator, ignoring letter case and the kind of
// separator.
bool IsBelow(std::string_view path, std::string_view folder) {
  // The length check keeps the index below in range. The separator check keeps "res_mods/a" out of
  // "res", as its character 3 is "_".
  if (path.size() <= folder.size()) return false;
  const char sep = path[folder.size()];
  return (sep == '/' || sep == '\\') && SameTextAscii(path.substr(0, folder.size()), folder);
}

using Groups = std::array<const RListInfo*, 4>;  // unused slots are null

void CollectOfficial(const Groups& groups, std::string_view folder, TOfficialFiles& official) {
  official.Clear();
  // Counted first, so room is reserved once.
  std::size_t entries = 0;
  for (const RListInfo* group : groups)
    if (group != nullptr)
      for (const RFileInfo& file : group->Files) entries += IsBelow(file.FileName, folder);
  official.Reserve(entries);
  for (const RListInfo* group : groups)
    if (group != nullptr)
      for (const RFileInfo& file : group->Files)
        if (IsBelow(file.FileName, folder)) official.Add(file.FileName);
}

}  // namespace

SExtensions DeepAnalysisExtensions() {
  SExtensions extensions;
  for (std::string_view ext : kLogExtensions) extensions.emplace_back(ext);
  for (std::string_view ext : kImageExtensions) extensions.emplace_back(ext);
  extensions.emplace_back(kReplayExtension);
  return extensions;
}

void RunDeepAnalysis(const std::string& clientPath, const RWOTUpdate& update, RList& external,
                     RExclusions& exclusions) {
  exclusions.Extensions = DeepAnalysisExtensions();
  struct Walk {
    Groups groups;
    std::string_view folder;
  };
  const Walk walks[] = {
      {{&update.Client, &update.Locale, &update.SDContent, &update.HDContent}, "res"},
      {{&update.Client, nullptr, nullptr, nullptr}, "win32"},
      {{&update.Client, nullptr, nullptr, nullptr}, "win64"},
  };
  for (const Walk& walk : walks) {
    CollectOfficial(walk.groups, walk.folder, exclusions.Official);
    // Without any listed name the whole folder would count as external, so it is skipped.
    if (exclusions.Official.Empty()) continue;
    // clientPath must end with a separator; its length is cut off to get names such as "res/a".
    ScanFolderExcept(clientPath + std::string(walk.folder) + "/", clientPath.size(), external.Files, external.Size,
                     external.Folders, exclusions.Extensions, exclusions.Official, &external.ReadErrors);
  }
}

}  // namespace zelvar
