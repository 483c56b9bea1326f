/*
 * Works out which mod files an action moves, backs them up, then moves them. The planner fills a
 * plan from the inventory, the request and a look at the disk, and changes nothing there. The run
 * hands the planned moves to the backup and afterwards moves or copies just the files the backup
 * reports as held, so a failed backup leaves the mods where they are. Emptied folders go last,
 * judged by the moves that succeeded. A dry run takes the same path but reports its moves without
 * making them.
 */
#include "cleanup/ModActions.h"

#include <algorithm>
#include <set>

#include "cleanup/BackupTarget.h"
#include "client/PathText.h"
#include "core/AsciiCase.h"
#include "core/FolderPath.h"
#include "core/Texts.h"
#include "platform/DirectoryWalker.h"
#include "platform/EntryPlacement.h"

namespace zelvar {
namespace {

// The name a disabled package has when enabled: ".disabled" off its end.
std::string EnabledName(const std::string& file) {
  // Cuts nine characters without looking at them, so the caller must know the package is disabled:
  // "pack.ext.disabled" gives "pack.ext".
  constexpr std::string_view kSuffix = ".disabled";
  return file.substr(0, file.size() - kSuffix.size());
}

bool Names(const RModPackage& p, const std::string& id) {
  // The window names the one package of a node by its path.
  if (p.File == id || (!p.Meta.Id.empty() && p.Meta.Id == id)) return true;
  // A package without a readable id goes by its file name, with or without its ending.
  const std::string enabled = p.Enabled ? p.FileName : EnabledName(p.FileName);
  // For a disabled "pack.ext.disabled", where .ext is the package extension, the id may be that
  // name, "pack.ext" or "pack", letter case ignored. The path and the package's own id above must
  // match exactly.
  return SameTextAscii(p.FileName, id) || SameTextAscii(enabled, id) ||
         SameTextAscii(enabled.substr(0, enabled.size() - std::string_view(kPackageExtension).size()), id);
}

std::string PackageShown(const RModPackage& p) {
  const std::string name = p.Meta.Id.empty() ? p.FileName : p.Meta.Id;
  return p.Meta.Version.empty() ? name : name + " " + p.Meta.Version;
}

// Serves for one plan: Plan moves plan_ out at the end. It keeps references to the inventory and
// the request, so both must outlive it.
class TPlanner {
 public:
  TPlanner(const RModInventory& inventory, const RModActionRequest& request)
      : request_(request), client_(request.Client), inventory_(inventory) {}

  RModActionPlan Plan() {
    switch (request_.Action) {
      case EModAction::Disable: Rename(true); break;
      case EModAction::Enable: Rename(false); break;
      case EModAction::DisableAll: SafeModeOn(); break;
      case EModAction::EnableAll: SafeModeOff(); break;
      case EModAction::CarryOver: CarryOver(); break;
    }
    return std::move(plan_);
  }

 private:
  // A move from one file to another, unless something is at the target already or
  // another move of this plan goes there.
  void Move(const std::string& from, const std::string& to) {
    // The disk shows what is there now, while targets_ catches two sources of this plan aimed at
    // one path: the first keeps it, the second is refused. A target taken on disk never enters the
    // set.
    if (KindOfPath(to) != PathKind::Missing || !targets_.insert(to).second) {
      plan_.Refused.push_back({from, TextWith(sSomethingAtTarget, request_.Language, {to})});
      return;
    }
    plan_.Moves.push_back({from, to});
    // The folders on the way that are not there yet, top down.
    std::vector<std::string> missing;
    // Climbs from the target's folder until a folder exists or the client folder is reached. With
    // client "C:/g/" and target "C:/g/mods/1.2/a/x", and only mods there, it collects
    // "C:/g/mods/1.2/a/" and then "C:/g/mods/1.2/".
    for (std::string folder = ExtractFilePath(to); folder.size() > client_.ClientPath.size();
         folder = ExtractFilePath(WithoutTrailingSeparators(folder))) {
      if (KindOfPath(folder) != PathKind::Missing) break;
      missing.push_back(folder);
    }
    // The list was collected deepest first, so it is read backwards to put parents before
    // children. made_ keeps a folder that several moves need from being listed twice.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
      if (made_.insert(*it).second) plan_.MadeFolders.push_back(*it);
  }

  void Rename(bool disable) {
    bool named = false;
    // The game loads the current folder alone: a stale one's package is carried over as it is.
    for (const RModPackage& p : inventory_.Packages) {
      if (!p.Current || !Names(p, request_.Id)) continue;
      // Set before the state is compared: a package already as wanted gives an empty plan, not the
      // error for an unknown id.
      named = true;
      if (p.Enabled != disable) continue;
      Move(p.File, disable ? p.File + ".disabled" : EnabledName(p.File));
    }
    if (!named) plan_.Error = TextWith(sNoSuchPackage, request_.Language, {request_.Id});
  }

  std::string ModsFolder() const { return client_.ClientPath + "mods/" + inventory_.CurrentVersion + "/"; }
  std::string ResModsVersion() const { return VersionFolderName(client_.ResModsDir); }
  std::string SafeFolder() const { return client_.ClientPath + kSafeModeFolder + "/"; }

  // When it gives false the error is already in the plan, so callers simply return.
  bool NeedsVersion() {
    if (!inventory_.CurrentVersion.empty()) return true;
    plan_.Error = Text(sNoModsVersionFolder, request_.Language);
    return false;
  }

  // Every enabled package of the current folder and the current res_mods content go
  // under the safe mode folder, by the same paths.
  void SafeModeOn() {
    if (!NeedsVersion()) return;
    const std::string safe = SafeFolder();
    // Only the client path is cut off: "C:/g/mods/1.2/a.pkg" goes to the safe folder plus
    // "mods/1.2/a.pkg". SafeModeOff depends on this layout to find each file's old place.
    for (const RModPackage& p : inventory_.Packages)
      if (p.Current && p.Enabled) Move(p.File, safe + p.File.substr(client_.ClientPath.size()));
    // With an empty version the path would be "res_mods//" and the files of every version would be
    // taken, so this part is skipped.
    if (const std::string version = ResModsVersion(); !version.empty()) {
      const std::string below = "res_mods/" + version + "/";
      for (const RFolderFile& file : FilesBelow(client_.ClientPath + below))
        Move(client_.ClientPath + below + file.Relative, safe + below + file.Relative);
    }
  }

  // What safe mode set aside goes back; with nothing set aside, every disabled package of
  // the current folder is enabled.
  void SafeModeOff() {
    // Needs no current version, since each file's version folder is part of its relative path.
    const std::string safe = SafeFolder();
    for (const char* tree : {"mods/", "res_mods/"})
      for (const RFolderFile& file : FilesBelow(safe + tree))
        Move(safe + tree + file.Relative, client_.ClientPath + tree + file.Relative);
    plan_.EmptiedRoots.push_back(safe);
    // Refusals count as files set aside too. If every old place is taken there are no moves, yet
    // enabling all disabled packages instead would be a different action from the one due.
    if (!plan_.Moves.empty() || !plan_.Refused.empty() || !NeedsVersion()) return;
    for (const RModPackage& p : inventory_.Packages)
      if (p.Current && !p.Enabled) Move(p.File, EnabledName(p.File));
  }

  // An empty answer means the plan's error is set.
  std::string ChosenStaleVersion() {
    if (!request_.FromVersion.empty()) {
      if (request_.FromVersion == inventory_.CurrentVersion) {
        plan_.Error = TextWith(sCurrentVersionFolder, request_.Language, {request_.FromVersion});
        return {};
      }
      for (const RStaleVersionFolder& folder : inventory_.StaleFolders)
        if (folder.Version == request_.FromVersion) return folder.Version;
      plan_.Error = TextWith(sNoStaleOfVersion, request_.Language, {request_.FromVersion});
      return {};
    }
    // With current 1.5 and stale folders 1.2, 1.4 and 1.6 the choice is 1.4: folders newer than
    // the current one are passed over, and the highest of the rest wins. A newer one has to be
    // asked for by name.
    std::string newest;
    for (const RStaleVersionFolder& folder : inventory_.StaleFolders)
      if (CompareVersions(folder.Version, inventory_.CurrentVersion) < 0 &&
          (newest.empty() || CompareVersions(folder.Version, newest) > 0))
        newest = folder.Version;
    if (newest.empty()) plan_.Error = Text(sNoOlderStale, request_.Language);
    return newest;
  }

  // The packages and res_mods files of the stale folder go to the same paths below the
  // current ones. A package whose id the current folder holds stays unless the user chose
  // the newer one and it is newer: the current one is then disabled.
  void CarryOver() {
    if (!NeedsVersion()) return;
    const std::string from = ChosenStaleVersion();
    if (from.empty()) return;
    const std::string stale = client_.ClientPath + "mods/" + from + "/";
    const std::string current = ModsFolder();
    for (const RFolderFile& file : FilesBelow(stale)) {
      const std::string source = stale + file.Relative;
      const RModPackage* package = PackageAt(source);
      // Files that are no package, and packages without an id, have nothing to compare and are
      // carried by path alone. CarriedOverId may also plan renames in the current folder, so it
      // must be asked once for each package.
      if (package != nullptr && !package->Meta.Id.empty() && !CarriedOverId(*package)) continue;
      Carry(source, current + file.Relative);
    }
    if (const std::string version = ResModsVersion(); !version.empty()) {
      const std::string staleRes = client_.ClientPath + "res_mods/" + from + "/";
      for (const RFolderFile& file : FilesBelow(staleRes))
        Carry(staleRes + file.Relative, client_.ClientPath + "res_mods/" + version + "/" + file.Relative);
      // Copies leave their sources in place, so only a real move can empty the stale folders.
      if (!request_.Copy) plan_.EmptiedRoots.push_back(staleRes);
    }
    if (!request_.Copy) plan_.EmptiedRoots.push_back(stale);
  }

  // Move does not tell its caller of a refusal, so the growth of the list shows whether the move
  // was planned. Only then is the source marked to be copied.
  void Carry(const std::string& from, const std::string& to) {
    const std::size_t before = plan_.Moves.size();
    Move(from, to);
    if (request_.Copy && plan_.Moves.size() > before) plan_.Copied.insert(from);
  }

  const RModPackage* PackageAt(const std::string& file) const {
    for (const RModPackage& p : inventory_.Packages)
      if (p.File == file) return &p;
    return nullptr;
  }

  // False when a package of the same id in the current folder keeps its place.
  bool CarriedOverId(const RModPackage& incoming) {
    // Disabled packages of the current folder count as holders as well, so an id switched off
    // there still blocks the incoming one.
    std::vector<const RModPackage*> holders;
    for (const RModPackage& p : inventory_.Packages)
      if (p.Current && p.Meta.Id == incoming.Meta.Id) holders.push_back(&p);
    if (holders.empty()) return true;
    // Without PreferNewer the answer is no from the start. With it the incoming version must beat
    // every holder: 2.0 goes in against 1.0 and 1.5, but stays against 1.0 and 2.0.
    bool newer = request_.PreferNewer;
    for (const RModPackage* p : holders) newer = newer && CompareVersions(incoming.Meta.Version, p->Meta.Version) > 0;
    if (!newer) {
      plan_.Kept.push_back(
          {incoming.File, TextWith(sCurrentFolderHolds, request_.Language, {PackageShown(*holders.front())})});
      return false;
    }
    // These go through Move and not Carry, so they are renames even when the carry-over copies.
    for (const RModPackage* p : holders)
      if (p->Enabled) Move(p->File, p->File + ".disabled");
    return true;
  }

  const RModActionRequest& request_;
  const RWOTInfo& client_;
  const RModInventory& inventory_;
  RModActionPlan plan_;
  std::set<std::string> targets_;
  std::set<std::string> made_;
};

// The components of a path of the client below its folder.
TPlacePath Below(const RWOTInfo& client, const std::string& path) {
  // The path must begin with the client path; a shorter one would make substr throw. Empty parts
  // are dropped, so "mods//1.2/" below the client gives "mods" and "1.2".
  TPlacePath parts;
  std::string_view rest = std::string_view(path).substr(client.ClientPath.size());
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    if (slash != 0) parts.emplace_back(rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return parts;
}

// Compares text only and asks for a longer path, so the client folder itself does not count as
// inside.
bool InsideClient(const RWOTInfo& client, const std::string& path) {
  return client.ClientPath.size() > 1 && path.size() > client.ClientPath.size() && path.starts_with(client.ClientPath);
}

// The folders the moves emptied below each emptied root go, deepest first, the root too.
void RemoveEmptied(TPlaceRoot& root, const RWOTInfo& client, const RModActionPlan& plan,
                   const std::vector<RManifestMove>& done) {
  std::set<TPlacePath> folders;
  for (const std::string& top : plan.EmptiedRoots) {
    const TPlacePath rootParts = Below(client, top);
    for (const RManifestMove& move : done) {
      if (!move.From.starts_with(top)) continue;
      TPlacePath parts = Below(client, move.From);
      // Climbs from the file's folder up to and including the root: for root "mods/1.2/" and file
      // "mods/1.2/a/b/x" it notes mods/1.2/a/b, mods/1.2/a and mods/1.2. The test for empty parts
      // keeps the client folder itself out and pop_back off an empty list.
      for (parts.pop_back(); parts.size() >= rootParts.size() && !parts.empty(); parts.pop_back())
        folders.insert(parts);
    }
  }
  std::vector<TPlacePath> ordered(folders.begin(), folders.end());
  // A parent can be empty only once its subfolders are gone, so longer paths must come first.
  std::sort(ordered.begin(), ordered.end(),
            [](const TPlacePath& a, const TPlacePath& b) { return a.size() > b.size(); });
  for (const TPlacePath& folder : ordered) root.RemoveFolderIfEmpty(folder);
}

}  // namespace

RModActionPlan PlanModAction(const RModInventory& inventory, const RModActionRequest& request) {
  return TPlanner(inventory, request).Plan();
}

RModActionResult RunModAction(const RModInventory& inventory, const RModActionRequest& request, TJobControl& job) {
  RModActionResult result;
  const RWOTInfo& client = request.Client;
  // Planned afresh from the disk as it is now, so the outcome can differ from a plan shown
  // earlier.
  result.Plan = PlanModAction(inventory, request);
  result.Refused = result.Plan.Refused;
  if (!result.Plan.Error.empty() || result.Plan.Moves.empty()) return result;
  // All paths are checked before the backup starts, so one outside the client stops the whole
  // action. This also gives Below the prefix it relies on.
  for (const RManifestMove& move : result.Plan.Moves)
    if (!InsideClient(client, move.From) || !InsideClient(client, move.To)) {
      result.Plan.Error = TextWith(sOutsideClient, request.Language, {move.From});
      return result;
    }

  RBackupControl control;
  const RArchiveTarget target =
      AimBackup(request.Archive, request.ArchiveNamed, request.OverwriteConfirmed, client, control);
  if (!target.Refusal.empty()) {
    result.TargetRefusal = target.Refusal;
    result.Backup.Message = target.Refusal;
    return result;
  }
  control.LibraryPath = request.LibraryPath;
  control.Level = request.BackupLevel;
  control.DryRun = request.DryRun;
  control.Job = &job;
  // The backup gets the sources together with the full list of moves and new folders. That list is
  // fixed before the first move, so it can name moves that are refused later.
  for (const RManifestMove& move : result.Plan.Moves) control.Files.push_back(move.From);
  control.Moves = result.Plan.Moves;
  control.MadeFolders = result.Plan.MadeFolders;
  control.WithoutMainFiles = true;
  job.Begin(JobPhase::Compressing);
  result.Backup = CreateBackupArchive(RMods{}, client, TBackupSet{}, control);
  if (!result.Backup.Ok) {
    result.Stopped = result.Backup.Canceled;
    return result;
  }
  result.ArchivePath = result.Backup.ArchivePath.empty() ? target.Path : result.Backup.ArchivePath;
  // The last point where a stop is heeded: the loop below does not ask again, so the moves are not
  // left half done by a stop request.
  if (job.StopRequested()) {
    result.Stopped = true;
    return result;
  }

  // Only what the tested archive holds moves.
  std::set<std::string> held;
  // A dry run goes by the items the backup lists, a real one by the sources it reports as
  // archived.
  if (request.DryRun)
    for (const RArchiveItem& item : result.Backup.Items) held.insert(item.SourcePath);
  else
    for (const auto& [source, identity] : result.Backup.ArchivedSources) held.insert(source);
  TPlaceRoot root(client.ClientPath);
  for (const RManifestMove& move : result.Plan.Moves) {
    if (held.count(move.From) == 0) {
      result.Refused.push_back({move.From, Text(sNotInTestedArchive, request.Language)});
      continue;
    }
    // Comes after the archive test, so a dry run reports files missing from the backup as refused
    // too.
    if (request.DryRun) {
      result.Done.push_back(move);
      continue;
    }
    const bool copy = result.Plan.Copied.count(move.From) != 0;
    // A failed move is reported with its reason and the rest still go on; nothing already moved is
    // taken back.
    if (RPlaceError error; !(copy ? root.Copy(Below(client, move.From), Below(client, move.To), error)
                                  : root.Move(Below(client, move.From), Below(client, move.To), error))) {
      result.Refused.push_back({move.From, error.Text});
      continue;
    }
    result.Done.push_back(move);
  }
  // Done is filled in a dry run as well, so it cannot tell whether files really moved; the request
  // must.
  if (!request.DryRun) RemoveEmptied(root, client, result.Plan, result.Done);
  return result;
}

}  // namespace zelvar
