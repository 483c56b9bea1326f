/*
 * Runs a cleanup in two steps, an optional backup and then the deletion, both filling one
 * RCleanupResult. The backup comes first because its return value decides whether the deletion may
 * follow, and the deletion reads the archive's path and its archived sources from the result.
 * Those sources become a filter asked about single paths, so a file of an archived category that
 * is missing from the archive is held back. Freed bytes are then worked out from the scanned
 * sizes. Planning is a separate pass that totals what the scan found for the same request.
 */
#include "cleanup/CleanupOperation.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_set>

#include "client/PathText.h"
#include "core/FolderPath.h"

namespace zelvar {

namespace fs = std::filesystem;

namespace {

bool StopSet(const std::atomic<bool>* stop) { return stop != nullptr && stop->load(); }

// Links are not followed, so a link counts as 0, as do a folder, a missing file and one whose size
// cannot be read.
std::int64_t SizeOnDisk(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(FsPath(path), ec);
  if (ec || !fs::is_regular_file(status)) return 0;
  const auto size = fs::file_size(FsPath(path), ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

// The listed bytes of the deleted categories, less what is still there: scanned sizes, so
// no file is looked at again when the whole deletion went through.
std::int64_t FreedBytes(const RCleanupRequest& request, const RDeleteResult& deletion) {
  const RRemovalLog& log = deletion.Log;
  // Files kept on purpose in the game cache need not show up as failures, so either keep option
  // also forces the file-by-file check.
  const bool everythingWent =
      !request.DryRun && !deletion.Error && !deletion.Stopped && log.Failed.empty() && log.Refused.empty() &&
      !(request.Delete.Has(Category::GameCache) && (request.KeepPreferences || request.KeepXVMTokens));
  std::unordered_set<std::string> wouldGo;
  if (request.DryRun)
    for (const std::string& path : log.Removed) wouldGo.insert(WithoutTrailingSeparators(path));
  std::int64_t freed = 0;
  for (const RCategory& c : kCategories) {
    if (c.List == nullptr || !request.Delete.Has(c.Id)) continue;
    const RList& list = request.Mods->*c.List;
    if (!list.Found) continue;
    freed += list.Size;
    if (everythingWent) continue;
    for (const std::string& file : list.Files.Items) {
      // In a real run every listed file is looked up, and one already gone subtracts 0. With 1000
      // listed bytes and a 300-byte file still there, 700 were freed. A dry run deletes nothing,
      // so there the removal log decides instead.
      const bool stayed = request.DryRun ? wouldGo.count(file) == 0 : true;
      if (stayed) freed -= SizeOnDisk(file);
    }
  }
  // A file that grew after the scan can subtract more than was added for it, hence the floor at 0.
  return freed < 0 ? 0 : freed;
}

// What the tested archive vouches for. A file of a category that was archived goes only
// when its entry is in the archive; categories the user chose not to archive (or that are
// never archived, the update downloads) go as asked.
class TBackedUp {
 public:
  TBackedUp(const RCleanupRequest& request, const RBackupResult& backup) {
    // A dry run is judged by the items the backup reports, a real one by the sources it recorded
    // as archived.
    if (request.DryRun) {
      for (const RArchiveItem& item : backup.Items) sources_.insert(item.SourcePath);
    } else {
      sources_ = backup.ArchivedSources;
    }
    const RMods& mods = *request.Mods;
    for (const RCategory& c : kCategories) {
      if (c.List == nullptr || !request.BackupCategories.Has(c.Id) || !request.Delete.Has(c.Id)) continue;
      const RList& list = mods.*c.List;
      if (!list.Found) continue;
      // These go as whole folders, files the scan never listed included.
      const bool wholeFolder = c.Id == Category::Mods || c.Id == Category::ResMods || c.Id == Category::Screenshots ||
                               (c.Id == Category::GameCache && !request.KeepPreferences && !request.KeepXVMTokens);
      // The trailing separator keeps the prefix test in MayGo on a folder boundary: "mods/" does
      // not match "mods_old/a".
      if (wholeFolder)
        folders_.push_back(IncludeTrailingSeparator(list.Folder));
      else
        listed_.insert(list.Files.Items.begin(), list.Files.Items.end());
    }
  }

  // The order matters: an archived path passes first, even inside a guarded folder. A listed path
  // or one under a whole folder is then refused, and whatever is left belongs to no archived
  // category and may go.
  bool MayGo(const std::string& path) const {
    if (sources_.count(path) != 0) return true;
    if (listed_.count(path) != 0) return false;
    for (const std::string& folder : folders_)
      if (path.starts_with(folder)) return false;
    return true;
  }

 private:
  std::unordered_set<std::string> sources_;
  std::unordered_set<std::string> listed_;
  std::vector<std::string> folders_;
};

RArchiveTarget TargetOf(const RCleanupRequest& request) {
  return ChooseArchiveTarget(request.Archive, request.ArchiveNamed, request.OverwriteConfirmed, *request.Client);
}

}  // namespace

RCleanupResult RunCleanup(const RCleanupRequest& request) {
  RCleanupResult result;
  if (BackUpForCleanup(request, result)) DeleteForCleanup(request, result);
  return result;
}

// Without a backup, the answer is just whether anything is to be deleted. With one, a refused
// target, a failed backup, an empty delete set or a stop each give false.
bool BackUpForCleanup(const RCleanupRequest& request, RCleanupResult& result) {
  if (!request.Backup) return !request.Delete.Empty();
  result.BackupAsked = true;
  const RArchiveTarget target = TargetOf(request);
  if (!target.Refusal.empty()) {
    result.TargetRefusal = target.Refusal;
    result.Backup.Message = target.Refusal;
    return false;
  }
  RBackupControl control;
  control.Archive = target.Path;
  control.Level = request.BackupLevel;
  control.SendStatistics = request.SendStatistics;
  control.DryRun = request.DryRun;
  control.Progress = request.BackupProgress;
  control.Stop = request.Stop;
  control.Deleting = request.Delete;
  // A fresh name must not take the place of a file that appeared meanwhile.
  control.ReplaceExisting = request.ArchiveNamed && request.OverwriteConfirmed;
  result.Backup = CreateBackupArchive(*request.Mods, *request.Client, request.BackupCategories, control);
  if (!result.Backup.Ok) return false;
  result.ArchivePath = result.Backup.ArchivePath.empty() ? target.Path : result.Backup.ArchivePath;
  // A request that only backs up ends here as a success, with ArchivePath set and Deleted still
  // false.
  if (request.Delete.Empty()) return false;
  if (StopSet(request.Stop)) {
    // The archive is already complete, so the stop is recorded on the deletion for Stopped() to
    // report it.
    result.Deletion.Stopped = true;
    return false;
  }
  return true;
}

void DeleteForCleanup(const RCleanupRequest& request, RCleanupResult& result) {
  const RMods& mods = *request.Mods;
  if (request.OnDeletionStart) request.OnDeletionStart();
  RDeleteOptions options;
  options.RoamingAppData = RoamingFolderOfCache(mods.CacheFolder);
  options.RecreateOnlyWithInternalMods = request.RecreateOnlyWithInternalMods;
  options.DryRun = request.DryRun;
  options.SendStatistics = request.SendStatistics;
  options.KeepPreferences = request.KeepPreferences;
  options.KeepXVMTokens = request.KeepXVMTokens;
  options.ServerPathsXml = request.ServerPathsXml;
  // The archive may lie inside a folder that is being deleted, so it is named as a file to keep.
  if (!result.ArchivePath.empty()) options.KeepFiles.push_back(result.ArchivePath);
  std::shared_ptr<const TBackedUp> backedUp;
  if (result.BackupAsked) {
    // Shared ownership lets copies of the callback use one filter and keep it alive. Without a
    // backup InBackup stays unset.
    backedUp = std::make_shared<const TBackedUp>(request, result.Backup);
    options.InBackup = [backedUp](const std::string& path) { return backedUp->MayGo(path); };
  }
  // Asked before each entry: a stop ends the deletion between two of them.
  if (request.Stop != nullptr) options.StopRequested = [stop = request.Stop] { return stop->load(); };
  options.OnRemoved = request.OnRemoved;
  result.Deletion = DeleteComponents(mods, *request.Client, request.Delete, options);
  result.Deleted = true;
  result.BytesFreed = FreedBytes(request, result.Deletion);
}

std::string ServerRepairText(const RWOTUpdate& server, bool connectToServer) {
  return connectToServer && !server.Error ? server.ServerPathsXML : std::string();
}

RCleanupPlan PlanCleanup(const RCleanupRequest& request) {
  RCleanupPlan plan;
  const RMods& mods = *request.Mods;
  for (const RCategory& c : kCategories) {
    if (!request.Delete.Has(c.Id) || !CategoryFound(mods, c)) continue;
    if (c.List == nullptr) {
      const RPathsXML& xml = mods.ModifiedPathsXML;
      // This category has no file list, so its line shows the record count with size 0 and adds
      // nothing to the plan's totals.
      plan.Lines.push_back({c.Id, xml.Name, static_cast<std::int32_t>(xml.Records.size()), 0});
      continue;
    }
    const RList& list = mods.*c.List;
    plan.Lines.push_back({c.Id, list.Name, list.Files.Count(), list.Size});
    plan.Files += list.Files.Count();
    plan.Size += list.Size;
  }
  plan.Backup = request.Backup;
  if (request.Backup) plan.Archive = TargetOf(request);
  return plan;
}

}  // namespace zelvar
