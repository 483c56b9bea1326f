// The delete operation: removes the chosen categories of a scan and repairs paths.xml.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cleanup/FolderRemoval.h"
#include "cleanup/PathsXmlRepair.h"
#include "client/WOTInfo.h"
#include "scanner/Categories.h"
#include "scanner/ScanResult.h"

namespace zelvar {

// The deletion takes the categories in their table order.
using DeleteCategory = Category;
using TDeleteSet = TCategorySet;

struct RDeleteOptions {
  // The roaming application data folder that holds the game's cache folder (with the separator).
  std::string RoamingAppData;
  // The window re-creates the versioned mod folders always; the console run only when it
  // deletes the internal mods.
  bool RecreateOnlyWithInternalMods = false;
  bool DryRun = false;
  // Each category's deletion is counted in the usage statistics.
  bool SendStatistics = false;
  // The cache's files kept when the cache is deleted.
  bool KeepPreferences = false;
  bool KeepXVMTokens = false;
  // The update server's paths.xml when it may serve as the repair text; empty: the
  // scanned lines without the foreign and dead records.
  std::string ServerPathsXml;
  // Files never removed, whichever category holds them (the backup just written).
  std::vector<std::string> KeepFiles;
  // Asked before every entry whether to stop (the sequence ends at once), told the files
  // and links removed so far (Done); used on the calling thread only.
  TJobControl* Job = nullptr;
  // When set, what the tested archive says of each file or link before it goes: what it
  // lacks is refused, what differs from its copy stays ("changed since the backup"); a
  // folder then goes only when it is empty after its files.
  std::function<RArchiveWord(const std::string& nativePath)> Archived;
  // Whole folders of the client removed before the categories (stale version folders); one
  // that holds a version folder the game loads is refused.
  std::vector<std::string> Folders;
  // Single files removed before the categories (packages chosen one by one).
  std::vector<std::string> Files;
};

struct RDeleteResult {
  bool Error = false;
  std::string Message;   // the error that ended the sequence
  bool Stopped = false;  // the stop request ended the sequence
  RRemovalLog Log;       // Failed and Refused name each entry that stayed, with the reason
  bool PathsXmlRepaired = false;
  std::string PathsXmlText;  // paths.xml's new text (also in a dry run)
};

// The roaming application data folder that holds a found cache folder
// (<AppData>/Wargaming.net/WorldOfTanks/, <AppData>/Lesta/MirTankov/), with the separator;
// empty when the cache was not found.
std::string RoamingFolderOfCache(const RList& cache);

// True when folder is the client's mods or res_mods version folder (paths.xml's) or holds
// one: such a folder never goes as a further folder.
bool HoldsLoadedVersionFolder(const std::string& folder, const RWOTInfo& client);

// Deletes each category of include that the scan found. The client record gives the
// folders.
RDeleteResult DeleteComponents(const RMods& mods, const RWOTInfo& client, const TDeleteSet& include,
                               const RDeleteOptions& options);

}  // namespace zelvar
