#include "cleanup/CleanupOperation.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "cleanup/BackupTarget.h"
#include "cleanup/GameFolderFiles.h"
#include "client/PathText.h"
#include "core/FolderPath.h"
#include "platform/DirectoryWalker.h"
#include "platform/Paths.h"

namespace zelvar {

namespace {

// The deleted categories that go as whole folders (the category table's rule).
TCategorySet AsFolders(const RCleanupRequest& request) {
  return RemovedAsFolders(request.Delete, request.KeepPreferences || request.KeepXVMTokens);
}

// What the backup takes whole: every deleted folder category, the cache also when kept
// files in it make the deletion go file by file (which of its files go is the deletion's
// word, and each must be in the archive).
TCategorySet ArchivedWhole(const RCleanupRequest& request) { return RemovedAsFolders(request.Delete, false); }

// The categories that the backup (or the deletion) takes file by file, from their lists,
// and not as whole folders: a capped list of one of these is walked again whole first.
TCategorySet FileByFile(const RCleanupRequest& request, bool backup) {
  if (backup) return BackupListedCategories(ArchivedWhole(request)) & request.BackupCategories;
  const TCategorySet asFolders = AsFolders(request);
  TCategorySet set;
  for (const RCategory& c : kCategories)
    if (c.Removal != TRemoval::Repair && !asFolders.Has(c.Id)) set.Add(c.Id);
  return set & request.Delete;
}

std::int64_t SizeOnDisk(const std::string& path) {
  const std::int64_t size = FileSizeOf(path);
  return size < 0 ? 0 : size;
}

// A real run counts what the removal took, file by file, as it was when it went: a file
// that someone else removed meanwhile frees nothing of ours. A dry run counts the listed
// bytes of the deleted categories, less what would stay.
std::int64_t FreedBytes(const RCleanupRequest& request, const RMods& mods, const RDeleteResult& deletion) {
  const RRemovalLog& log = deletion.Log;
  if (!request.DryRun) return static_cast<std::int64_t>(log.RemovedBytes);
  std::unordered_set<std::string> wouldGo;
  for (const std::string& path : log.Removed) wouldGo.insert(WithoutTrailingSeparators(path));
  std::int64_t freed = 0;
  for (const RCategory& c : kCategories) {
    if (c.List == nullptr || !request.Delete.Has(c.Id)) continue;
    const RList& list = mods.*c.List;
    if (!list.Found) continue;
    freed += list.Size;
    for (const std::string& file : list.Files)
      if (wouldGo.count(file) == 0) freed -= SizeOnDisk(file);
  }
  // The further folders' and files' bytes, as they would go.
  const std::unordered_set<std::string> files(request.Files.begin(), request.Files.end());
  for (const std::string& path : log.Removed) {
    if (files.contains(path)) {
      freed += SizeOnDisk(path);
      continue;
    }
    for (const std::string& folder : request.Folders)
      if (path.starts_with(IncludeTrailingSeparator(folder))) {
        freed += SizeOnDisk(path);
        break;
      }
  }
  return freed < 0 ? 0 : freed;
}

// What the tested archive vouches for. A file of a category that was archived goes only
// when its entry is in the archive and the file is still what was read into it; categories
// the user chose not to archive (or that are never archived, the update downloads) go as
// asked.
class TBackedUp {
 public:
  // Paths are compared in the system's own form: on Windows letter case and either
  // separator name the same file, and one spelling must not pass for a file never asked about.
  static std::string Key(const std::string& path) { return ComparablePathForm(path); }

  TBackedUp(const RCleanupRequest& request, const RMods& mods, const RBackupResult& backup) : dryRun_(request.DryRun) {
    if (request.DryRun) {
      for (const RArchiveItem& item : backup.Items) sources_.emplace(Key(item.SourcePath), std::nullopt);
    } else {
      for (const auto& [source, identity] : backup.ArchivedSources) sources_.emplace(Key(source), identity);
    }
    for (const RLeftOut& left : backup.LeftOut) leftOut_.emplace(Key(left.Path), left.Reason);
    const TCategorySet asFolders = AsFolders(request);
    for (const RCategory& c : kCategories) {
      if (c.List == nullptr || !request.BackupCategories.Has(c.Id) || !request.Delete.Has(c.Id)) continue;
      const RList& list = mods.*c.List;
      if (!list.Found) continue;
      // These go as whole folders, files the scan never listed included.
      if (asFolders.Has(c.Id))
        folders_.push_back(Key(WithoutTrailingSeparators(list.Folder)) + "/");
      else
        for (const std::string& file : list.Files) listed_.insert(Key(file));
    }
    for (const std::string& folder : request.Folders) folders_.push_back(Key(WithoutTrailingSeparators(folder)) + "/");
    for (const std::string& file : request.Files) listed_.insert(Key(file));
  }

  // The archive holds path (a dry run: would hold it).
  bool Holds(const std::string& nativePath) const { return sources_.contains(Key(nativePath)); }

  RArchiveWord Word(const std::string& nativePath) const {
    using Verdict = RArchiveWord::Verdict;
    const std::string path = Key(nativePath);
    if (const auto found = sources_.find(path); found != sources_.end()) {
      if (dryRun_) return {};
      if (!found->second) return {Verdict::Changed, {}, {}};
      return {Verdict::GoIfSame, *found->second, {}};
    }
    if (const auto left = leftOut_.find(path); left != leftOut_.end()) return {Verdict::Keep, {}, left->second};
    if (listed_.count(path) != 0) return {Verdict::Keep, {}, {}};
    for (const std::string& folder : folders_)
      if (path.starts_with(folder)) return {Verdict::Keep, {}, {}};
    return {};
  }

 private:
  bool dryRun_ = false;
  std::unordered_map<std::string, std::optional<RFileIdentity>> sources_;
  std::unordered_map<std::string, std::string> leftOut_;
  std::unordered_set<std::string> listed_;
  std::vector<std::string> folders_;
};

// The further folders that may go: never one that holds a version folder the game loads
// (the deletion refuses those, so the backup need not hold them).
std::vector<std::string> FurtherFolders(const RCleanupRequest& request) {
  std::vector<std::string> folders;
  for (const std::string& folder : request.Folders)
    if (!HoldsLoadedVersionFolder(folder, request.Client)) folders.push_back(folder);
  return folders;
}

// What one further folder holds: its files and bytes, and its folders with its own.
void CountFolderTree(TDirectoryReader& folder, RCleanupPlanLine& line, std::int64_t& folders) {
  ++folders;
  RDirEntry entry;
  while (folder.Next(entry)) {
    if (entry.Kind == EntryKind::Folder) {
      TDirectoryReader child = folder.OpenChild(entry.Name);
      if (child.IsOpen()) CountFolderTree(child, line, folders);
    } else {
      ++line.Files;
      if (entry.Kind == EntryKind::File) line.Size += std::max<std::int64_t>(folder.SizeOf(entry), 0);
    }
  }
}

Category CategoryOfPath(const std::string& below) {
  return below.starts_with("res_mods") ? Category::ResMods : Category::Mods;
}

// The further folders and files as the plan shows them, by their paths below the client.
void PlanFurther(const RCleanupRequest& request, RCleanupPlan& plan) {
  const auto below = [&](const std::string& path) {
    return path.starts_with(request.Client.ClientPath) ? path.substr(request.Client.ClientPath.size()) : path;
  };
  for (const std::string& folder : FurtherFolders(request)) {
    RCleanupPlanLine line{CategoryOfPath(below(folder)), below(IncludeTrailingSeparator(folder)), 0, 0, request.Backup};
    TDirectoryReader reader = TDirectoryReader::Open(folder);
    if (!reader.IsOpen()) continue;
    CountFolderTree(reader, line, plan.Folders);
    plan.Files += line.Files;
    plan.Size += line.Size;
    plan.Lines.push_back(std::move(line));
  }
  for (const std::string& file : request.Files) {
    const std::int64_t size = FileSizeOf(file);
    if (size < 0) continue;
    plan.Lines.push_back({CategoryOfPath(below(file)), below(file), 1, size, request.Backup});
    ++plan.Files;
    plan.Size += size;
  }
}

RArchiveTarget TargetOf(const RCleanupRequest& request) {
  return ChooseArchiveTarget(request.Archive, request.ArchiveNamed, request.OverwriteConfirmed, request.Client);
}

}  // namespace

RCleanupResult RunCleanup(const RMods& scan, const RCleanupRequest& request, TJobControl& job) {
  RCleanupResult result;
  if (BackUpForCleanup(scan, request, job, result)) DeleteForCleanup(scan, request, job, result);
  return result;
}

bool BackUpForCleanup(const RMods& scan, const RCleanupRequest& request, TJobControl& job, RCleanupResult& result) {
  const bool deleting = request.Deletes();
  if (!request.Backup) return deleting;
  result.BackupAsked = true;
  RBackupControl control;
  const RArchiveTarget target =
      AimBackup(request.Archive, request.ArchiveNamed, request.OverwriteConfirmed, request.Client, control);
  if (!target.Refusal.empty()) {
    result.TargetRefusal = target.Refusal;
    result.Backup.Message = target.Refusal;
    return false;
  }
  control.LibraryPath = request.LibraryPath;
  control.Level = request.BackupLevel;
  control.SendStatistics = request.SendStatistics;
  control.DryRun = request.DryRun;
  control.Job = &job;
  control.WholeFolders = ArchivedWhole(request);
  control.Folders = FurtherFolders(request);
  control.Files = request.Files;
  std::optional<RMods> whole;
  const RMods& mods = WholeMods(scan, FileByFile(request, true), whole);
  result.Backup = CreateBackupArchive(mods, request.Client, request.BackupCategories, control);
  if (!result.Backup.Ok) return false;
  result.ArchivePath = result.Backup.ArchivePath.empty() ? target.Path : result.Backup.ArchivePath;
  if (!deleting) return false;
  if (job.StopRequested()) {
    result.Deletion.Stopped = true;
    return false;
  }
  return true;
}

namespace {

// The plan's categories and totals, without judging the archive's name.
RCleanupPlan PlannedCategories(const RMods& mods, const RCleanupRequest& request) {
  RCleanupPlan plan;
  const TCategorySet wholeFolders = RemovedAsFolders(request.Delete, request.KeepPreferences || request.KeepXVMTokens);
  for (const RCategory& c : kCategories) {
    if (!request.Delete.Has(c.Id) || !CategoryFound(mods, c)) continue;
    // paths.xml is one of the client's main files, which every backup holds.
    const bool backedUp = request.Backup && (c.List == nullptr || request.BackupCategories.Has(c.Id));
    if (c.List == nullptr) {
      const RPathsXML& xml = mods.ModifiedPathsXML;
      plan.Lines.push_back({c.Id, xml.Name, static_cast<std::int32_t>(xml.Records.size()), 0, backedUp});
      continue;
    }
    const RList& list = mods.*c.List;
    plan.Lines.push_back({c.Id, list.Name, list.Files.Total(), list.Size, backedUp});
    plan.Files += list.Files.Total();
    // A category removed whole takes every folder the scan found in it; one removed file by
    // file leaves its folders, but for those its files leave empty, which the summary counts.
    if (wholeFolders.Has(c.Id)) plan.Folders += list.Folders.Total();
    plan.Size += list.Size;
  }
  PlanFurther(request, plan);
  plan.Backup = request.Backup;
  return plan;
}

}  // namespace

void DeleteForCleanup(const RMods& scan, const RCleanupRequest& request, TJobControl& job, RCleanupResult& result) {
  std::optional<RMods> whole;
  const RMods& mods = WholeMods(scan, FileByFile(request, false), whole);
  job.Begin(JobPhase::Deleting, static_cast<std::uint64_t>(PlannedCategories(mods, request).Files));
  RDeleteOptions options;
  options.RoamingAppData = RoamingFolderOfCache(mods.CacheFolder);
  options.RecreateOnlyWithInternalMods = request.RecreateOnlyWithInternalMods;
  options.DryRun = request.DryRun;
  options.SendStatistics = request.SendStatistics;
  options.KeepPreferences = request.KeepPreferences;
  options.KeepXVMTokens = request.KeepXVMTokens;
  options.ServerPathsXml = request.ServerPathsXml;
  options.Folders = request.Folders;
  options.Files = request.Files;
  if (!result.ArchivePath.empty()) options.KeepFiles.push_back(result.ArchivePath);
  std::shared_ptr<const TBackedUp> backedUp;
  if (result.BackupAsked) backedUp = std::make_shared<const TBackedUp>(request, mods, result.Backup);
  // Whatever was asked, a file of the game's own folders goes only out of the tested archive.
  auto gameFiles = std::make_shared<const TGameFolderFiles>(request.Client);
  options.Archived = [backedUp, gameFiles](const std::string& path) -> RArchiveWord {
    if (gameFiles->Holds(path) && (backedUp == nullptr || !backedUp->Holds(path)))
      return {RArchiveWord::Verdict::Keep, {}, kReasonGameFileNotBackedUp};
    return backedUp != nullptr ? backedUp->Word(path) : RArchiveWord{};
  };
  // Asked before each entry: a stop ends the deletion between two of them.
  options.Job = &job;
  result.Deletion = DeleteComponents(mods, request.Client, request.Delete, options);
  result.Deleted = true;
  if (result.BackupAsked)
    for (const RCleanupPlanLine& line : PlannedCategories(mods, request).Lines)
      if (!line.BackedUp) result.NotBackedUp.push_back(line);
  result.BytesFreed = FreedBytes(request, mods, result.Deletion);
}

std::string ServerRepairText(const RWOTUpdate& server, bool connectToServer) {
  return connectToServer && !server.Error ? server.ServerPathsXML : std::string();
}

RCleanupPlan PlanCleanup(const RMods& scan, const RCleanupRequest& request) {
  RCleanupPlan plan = PlannedCategories(scan, request);
  if (request.Backup) plan.Archive = TargetOf(request);
  return plan;
}

}  // namespace zelvar
