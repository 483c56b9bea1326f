/*
 * Runs one cleanup as a fixed sequence: extra folders and files first, then the internal mods,
 * then the other categories, each only when it was chosen and the scan found something for it. A
 * single remover, bounded by a guard built from the client's folders, does the deleting and writes
 * to the log inside the result. An entry that cannot go is logged and the run carries on; a failed
 * paths.xml repair or a stop request ends it early.
 */
#include "cleanup/DeleteComponents.h"

#include "client/ClientMainFiles.h"
#include "client/PathText.h"
#include "client/Preferences.h"
#include "core/FolderPath.h"
#include "core/Statistics.h"
#include "platform/Paths.h"

#include <algorithm>
#include <climits>
#include <system_error>

#include "platform/FileSystem.h"

namespace zelvar {

namespace {

// The value is what the scan counted, not what is later removed, and -1 where the caller gives no
// count. The event's field has 32 bits, so a total of 3000000000 is sent as 2147483647.
void SendDeleteEvent(const RDeleteOptions& options, Category category, std::int64_t value) {
  if (options.SendStatistics)
    Statistics().SendEvent(CategoryInfo(category).DeleteEvent, "Delete", {},
                           static_cast<std::int32_t>(std::min<std::int64_t>(value, INT32_MAX)));
}

// The client's main files and whatever the caller keeps besides.
std::vector<std::string> KeptFiles(const RWOTInfo& client, const RDeleteOptions& options) {
  std::vector<std::string> files = ClientMainFiles(client);
  files.insert(files.end(), options.KeepFiles.begin(), options.KeepFiles.end());
  return files;
}

// The deletion reaches the game's world only: the client folder, its cache folder and the
// drives inside the client's prefix (on Windows the local fixed drives but for their
// protected places).
RRemovalBounds BoundsOf(const RWOTInfo& client, const RDeleteOptions& options) {
  RRemovalBounds bounds;
  bounds.World = GameWorldOf(client);
  // Without a prefix the drive entry stays empty; joining anyway would yield the relative path
  // "drive_c/".
  bounds.KeepFolders = {client.ClientPath, HomeDir(), options.RoamingAppData, client.WinePrefix,
                        client.WinePrefix.empty() ? std::string() : client.WinePrefix + "drive_c/"};
  bounds.KeepFiles = KeptFiles(client, options);
  bounds.WinePrefix = client.WinePrefix;
  return bounds;
}

// Ends the folder in a separator, so that a prefix test on two keys matches whole path components
// only.
std::string FolderKey(const std::string& folder) {
  return ComparablePathForm(IncludeTrailingSeparator(WithoutTrailingSeparators(folder)));
}

// Good for one run: Run moves the result out. The remover refers to the guard and to the log
// within this same object, so a copy would still work on the original's members.
class TDeleteRun {
 public:
  TDeleteRun(const RMods& mods, const RWOTInfo& client, const TDeleteSet& include, const RDeleteOptions& options)
      : mods_(mods),
        client_(client),
        include_(include),
        options_(options),
        asFolders_(RemovedAsFolders(include, options.KeepPreferences || options.KeepXVMTokens)),
        guard_(BoundsOf(client, options)),
        remover_(guard_, result_.Log) {
    // The remover holds this log by reference, so settings made after its construction still reach
    // it.
    result_.Log.DryRun = options.DryRun;
    result_.Log.Job = options.Job;
    result_.Log.Archived = options.Archived;
  }

  RDeleteResult Run() {
    const bool internal = include_.Has(DeleteCategory::Mods) || include_.Has(DeleteCategory::ResMods);
    // With RecreateOnlyWithInternalMods set, a run that deletes only the game cache makes no mod
    // folders; with it unset, every run does.
    const bool recreate = !options_.RecreateOnlyWithInternalMods || internal;
    for (const std::string& folder : options_.Folders) {
      if (HoldsLoadedVersionFolder(folder, client_))
        result_.Log.Refused.push_back({folder, kReasonLoadedVersionFolder});
      else
        remover_.DeleteFolderTree(folder, client_.ClientPath);
    }
    for (const std::string& file : options_.Files) remover_.DeleteFile(file);

    // The two internal categories ask Wants, not Step: after a stop the remover deletes nothing
    // more, yet the run still gets to EnsureFolder, so a version folder already removed is made
    // again.
    if (Wants(DeleteCategory::Mods, mods_.ModsFolder.Found)) {
      SendDeleteEvent(options_, Category::Mods, mods_.ModsFolder.Files.Total());
      Remove(Category::Mods, mods_.ModsFolder);
    }
    if (recreate) EnsureFolder(client_.ModsPath);
    if (Wants(DeleteCategory::ResMods, mods_.ResModsFolder.Found)) {
      SendDeleteEvent(options_, Category::ResMods, mods_.ResModsFolder.Files.Total());
      Remove(Category::ResMods, mods_.ResModsFolder);
    }
    if (recreate) EnsureFolder(client_.ResModsPath);

    // Repaired before the external mods go: if the new text cannot be written, the run ends here
    // and they stay on disk.
    if (Step(DeleteCategory::PathsXml, mods_.ModifiedPathsXML.Found)) {
      SendDeleteEvent(options_, Category::PathsXml, -1);
      if (!RepairPathsXml()) return std::move(result_);
    }
    // Outside targets alone are enough to enter this step, so that their refusal is logged even
    // when the scan listed no external mods.
    if (Step(DeleteCategory::ExternalMods, mods_.ExternalMods.Found || HasOutsideTargets())) {
      SendDeleteEvent(options_, Category::ExternalMods, mods_.ExternalMods.Files.Total());
      RefuseOutsideTargets();
      Remove(Category::ExternalMods, mods_.ExternalMods);
    }
    if (Step(DeleteCategory::GameCache, mods_.CacheFolder.Found)) {
      SendDeleteEvent(options_, Category::GameCache, -1);
      Remove(Category::GameCache, mods_.CacheFolder);
    }
    if (Step(DeleteCategory::Updates, mods_.UpdatesFiles.Found)) {
      SendDeleteEvent(options_, Category::Updates, -1);
      const std::string& folder = mods_.UpdatesFiles.Folder;
      Remove(Category::Updates, mods_.UpdatesFiles);
      // Takes what the list did not name in UpdatesData, if the folder outlived the removal above.
      // The name is appended directly, so Folder must end with a separator.
      if (!options_.DryRun && DirectoryExists(folder + "UpdatesData"))
        remover_.DeleteFolderTree(folder + "UpdatesData", client_.ClientPath);
    }
    if (Step(DeleteCategory::GameLogs, mods_.LogFiles.Found)) {
      SendDeleteEvent(options_, Category::GameLogs, mods_.LogFiles.Files.Total());
      Remove(Category::GameLogs, mods_.LogFiles);
    }
    if (Step(DeleteCategory::Screenshots, mods_.ScreenshotFiles.Found)) {
      SendDeleteEvent(options_, Category::Screenshots, mods_.ScreenshotFiles.Files.Total());
      Remove(Category::Screenshots, mods_.ScreenshotFiles);
    }
    if (Step(DeleteCategory::Replays, mods_.ReplayFiles.Found)) {
      SendDeleteEvent(options_, Category::Replays, mods_.ReplayFiles.Files.Total());
      Remove(Category::Replays, mods_.ReplayFiles);
    }
    // A stop noticed by the remover in the middle of a category is recorded only in its log; here
    // it reaches the result.
    result_.Stopped = result_.Stopped || result_.Log.Stopped;
    return std::move(result_);
  }

 private:
  bool Wants(DeleteCategory c, bool found) const { return found && include_.Has(c); }

  // Every step after the first two may be cut short by the stop request.
  bool Step(DeleteCategory c, bool found) {
    // Checked before the job is asked, so a stop seen once holds for all later steps, and no
    // statistics event goes out for a category that will not be started.
    if (result_.Stopped || result_.Log.Stopped) return false;
    if (options_.Job != nullptr && options_.Job->StopRequested()) {
      result_.Stopped = true;
      return false;
    }
    return Wants(c, found);
  }

  bool HasOutsideTargets() const {
    for (const RXMLRecord& record : mods_.ModifiedPathsXML.Records)
      if (record.Outside) return true;
    return false;
  }

  // paths.xml may name them; the scan never walked them, and the deletion says so.
  void RefuseOutsideTargets() {
    for (const RXMLRecord& record : mods_.ModifiedPathsXML.Records)
      if (record.Outside)
        result_.Log.Refused.push_back({WithoutTrailingSeparators(record.Path), guard_.OutsideReason(record.Path)});
  }

  void EnsureFolder(const std::string& folder) {
    if (folder.empty() || options_.DryRun) return;
    std::error_code ec;
    CreateFolders(folder, ec);  // a folder that cannot be made is no error
  }

  // As the category table says: the folder whole, or the listed files and then the folders
  // they leave empty. The cache's folder is judged below the roaming folder, the others' below
  // the client.
  void Remove(Category c, const RList& list) {
    // The folder handed over with the list plays two parts: a whole-folder removal leaves a folder
    // equal to it untouched, while the file-wise removal stops climbing through emptied parents
    // there. The file total lets the remover use several threads for a large tree.
    const bool cache = c == Category::GameCache;
    if (asFolders_.Has(c))
      remover_.DeleteFolderTree(list.Folder, cache ? options_.RoamingAppData : client_.ClientPath, list.Files.Total());
    else
      DeleteFilesThenEmptyFolders(list, cache ? options_.RoamingAppData : client_.ClientDir, cache);
  }

  void DeleteFilesThenEmptyFolders(const RList& list, const std::string& stop, bool keepCacheFiles) {
    std::function<bool(const std::string&)> keep;
    // Only the cache has files to spare. A kept file leaves its folder non-empty, so the climb
    // below ends at that folder and its parents stay too.
    if (keepCacheFiles)
      keep = [this](const std::string& file) {
        return IsKeptCacheFile(file, options_.KeepPreferences, options_.KeepXVMTokens);
      };
    remover_.DeleteFiles(list.Files, keep);
    for (const auto& folder : list.Folders) remover_.RemoveEmptyFolders(folder, stop);
  }

  bool RepairPathsXml() {
    const RPathsXML& paths = mods_.ModifiedPathsXML;
    // Stored before the write, so the text is reported after a dry run or a failed write as well.
    // An empty server text selects the scanned lines.
    result_.PathsXmlText = RepairedPathsXml(paths, !options_.ServerPathsXml.empty(), options_.ServerPathsXml);
    if (std::string failure = WriteRepairedPathsXml(client_, paths.FileName, result_.PathsXmlText, options_.DryRun);
        !failure.empty())
      return Fail(std::move(failure));
    result_.PathsXmlRepaired = !options_.DryRun;
    return true;
  }

  bool Fail(std::string message) {
    result_.Error = true;
    result_.Message = std::move(message);
    return false;
  }

  const RMods& mods_;
  const RWOTInfo& client_;
  const TDeleteSet& include_;
  const RDeleteOptions& options_;
  const TCategorySet asFolders_;
  // Members are initialised in the order declared, and the remover binds to the guard and to this
  // result's log, so it must stay last.
  RDeleteResult result_;
  TRemovalGuard guard_;
  TFolderRemover remover_;
};

}  // namespace

// Compares by prefix: "mods/1.2/" matches the loaded "mods/1.2/", and so does its parent "mods/",
// but "mods/1.2/" does not match "mods/1.20/". A folder inside a loaded version folder gives
// false. Empty client paths are skipped.
bool HoldsLoadedVersionFolder(const std::string& folder, const RWOTInfo& client) {
  const std::string key = FolderKey(folder);
  for (const std::string* loaded : {&client.ModsPath, &client.ResModsPath, &client.ModsDir, &client.ResModsDir})
    if (!loaded->empty() && FolderKey(*loaded).starts_with(key)) return true;
  return false;
}

// Climbs two levels from the cache folder: "A/B/C/" gives "A/".
std::string RoamingFolderOfCache(const RList& cache) {
  if (!cache.Found || cache.Folder.empty()) return {};
  return IncludeTrailingSeparator(ParentFolder(ParentFolder(cache.Folder)));
}

RDeleteResult DeleteComponents(const RMods& mods, const RWOTInfo& client, const TDeleteSet& include,
                               const RDeleteOptions& options) {
  return TDeleteRun(mods, client, include, options).Run();
}

}  // namespace zelvar
