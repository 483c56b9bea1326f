/*
 * Turns the scan's result into the ordered list of files for a backup archive, each with the name
 * it gets there. CollectBackupItems sends main files, then categories, then extra folders and
 * files through one TCollector, which examines single files itself and leaves whole folders to
 * AddFolderTree. Both paths end in TBackupItemList, where names are made readable and repeated or
 * colliding entries are caught. Once an error is recorded no further item is added, and Finish
 * returns the error without items.
 */
#include "cleanup/BackupItems.h"

#include "cleanup/BackupFolderTree.h"
#include "cleanup/BackupPaths.h"
#include "client/PathText.h"
#include "core/CodePage1251.h"
#include "core/Utf8.h"
#include "platform/EntryExamination.h"

namespace zelvar {

std::string CacheArchiveFolder(const std::string& cacheFolder) {
  // Lesta's client keeps its cache elsewhere; extracting into the roaming folder must put
  // it back there.
  static constexpr std::string_view kLesta = "Lesta/MirTankov/";
  // The suffix ends in '/', so the folder must too: ".../Lesta/MirTankov" then matches just as
  // ".../Lesta/MirTankov/" does.
  const std::string folder = IncludeTrailingSeparator(cacheFolder);
  if (folder.ends_with(kLesta)) return std::string(kLesta);
  return kCacheArchiveFolder;
}

// Each part between slashes is judged alone, so one odd name does not change its UTF-8 neighbours:
// in "mods/" followed by the single byte 0xEC, "mods" stays and the byte becomes "м".
std::string ReadableArchivePath(const std::string& archivePath) {
  if (IsValidUtf8(archivePath)) return archivePath;
  std::string out;
  std::size_t start = 0;
  while (start <= archivePath.size()) {
    std::size_t slash = archivePath.find('/', start);
    // The last part has no slash behind it; taking the end of the text instead sets start to size
    // + 1, which ends the loop.
    if (slash == std::string::npos) slash = archivePath.size();
    const std::string_view part(archivePath.data() + start, slash - start);
    out += IsValidUtf8(part) ? std::string(part) : Cp1251ToUtf8(part);
    if (slash < archivePath.size()) out += '/';
    start = slash + 1;
  }
  return out;
}

void TBackupItemList::Add(const std::string& source, std::string archivePath) {
  // After a collision nothing more is taken, so error_ keeps the first one.
  if (source == excluded_ || !error_.empty()) return;
  if (source.find('\\') != std::string::npos) {
    LeaveOut(source, kReasonBackslashName);
    return;
  }
  // Must come before the lookup below, so that names are compared as the archive will hold them. A
  // file named "м" in UTF-8 and one named with the byte 0xEC in the same folder both become "м"
  // and count as a collision.
  archivePath = ReadableArchivePath(archivePath);
  // When the name is taken, emplace changes nothing and at points to the source that came first.
  // The name is copied here because it is moved into the item below.
  auto [at, added] = sourceOf_.emplace(archivePath, source);
  if (!added) {
    if (at->second != source)
      error_ = "two files would share the archive entry " + archivePath + ": " + at->second + " and " + source;
    return;
  }
  items_.push_back(RArchiveItem{source, std::move(archivePath), false});
}

// Does not set error_, so the collection goes on; the excluded archive is not reported either.
void TBackupItemList::LeaveOut(const std::string& source, std::string reason) {
  if (source != excluded_) leftOut_.push_back({source, std::move(reason)});
}

namespace {

// Keeps references to the client and the path function, so both must outlive it. Failed reads go
// to error_, collisions stay in items_ until Finish looks at both.
class TCollector {
 public:
  TCollector(const RWOTInfo& client, const TWindowsPathOf& windowsPathOf, const std::string& excluded)
      : client_(client), windowsPathOf_(windowsPathOf), items_(excluded) {}

  // One file; a path that is empty or names nothing adds nothing.
  void AddFile(const std::string& path, const std::string& archivePath) {
    if (!error_.empty() || path.empty()) return;
    REntryFacts facts;
    std::string reason;
    const EntryStatus status = InspectEntry(path, facts, reason);
    if (status == EntryStatus::Missing) return;
    // This test must precede the general one: an unreadable link is left out alone, while any
    // other unreadable entry fails the whole collection.
    if (status != EntryStatus::Ok && facts.Kind == EntryKind::Link) {
      items_.LeaveOut(path, "cannot read the link: " + reason);
      return;
    }
    if (status != EntryStatus::Ok) {
      error_ = "cannot read " + path + ": " + reason;
      return;
    }
    // Folders and special files named in a list add nothing; folders go in through AddTree.
    if (facts.Kind == EntryKind::File || facts.Kind == EntryKind::Link) items_.Add(path, archivePath);
  }

  void AddMainFile(const std::string& path, const std::string& archiveFolder) {
    if (!path.empty()) AddFile(path, archiveFolder + FileNameOf(path));
  }

  void AddTree(const RList& list, const std::string& prefix, bool withDotFolders) {
    // error_ is assigned here, so without the first test a later tree that succeeds would wipe out
    // an earlier error.
    if (error_.empty() && !list.Folder.empty()) error_ = AddFolderTree(list.Folder, prefix, items_, withDotFolders);
  }

  // Each listed file under prefix by its path below the list's folder.
  void AddListBelow(const RList& list, const std::string& prefix) {
    for (const std::string& file : list.Files) {
      // Empty when the file lies outside the list's folder or that folder is unknown; the file
      // then gets the name an external mod would.
      const std::string below = PathBelow(file, list.Folder);
      AddFile(file, below.empty() ? ExternalPath(file) : prefix + below);
    }
  }

  void AddExternal(const RList& list) {
    for (const std::string& file : list.Files) AddFile(file, ExternalPath(file));
  }

  // Moves the lists out of items_, so it must be the last call on the collector.
  RBackupItems Finish() {
    if (error_.empty()) error_ = items_.Error();
    if (!error_.empty()) return RBackupItems{{}, {}, error_};
    return RBackupItems{std::move(items_.Items()), std::move(items_.LeftOut()), {}};
  }

 private:
  std::string ExternalPath(const std::string& file) const {
    const bool inside = !PathBelow(file, client_.ClientPath).empty();
    // The Windows form is asked for only when the file lies outside the client and a function was
    // given. "D:\Mods\a.swf" becomes "Disk D/Mods/a.swf"; without a form "/mnt/a.swf" becomes
    // "Disk Z/mnt/a.swf".
    const std::string windowsForm = inside || !windowsPathOf_ ? std::string() : windowsPathOf_(file);
    return ExternalArchivePath(file, client_.ClientPath, windowsForm);
  }

  const RWOTInfo& client_;
  const TWindowsPathOf& windowsPathOf_;
  TBackupItemList items_;
  std::string error_;
};

void AddMainFiles(TCollector& c, const RWOTInfo& client, const std::string& root) {
  c.AddMainFile(client.WOTExe, root);
  if (!client.FlatLayout) {
    c.AddMainFile(client.Win32Exe, root + "win32/");
    c.AddMainFile(client.Win64Exe, root + "win64/");
  }
  c.AddMainFile(client.PathsXML, root);
  c.AddMainFile(client.VersionXML, root);
  c.AddMainFile(client.GameInfoXML, root);
  c.AddMainFile(client.LauncherExe, root);
  // The .cfg path is derived from the launcher's, so without a launcher there is none to look for.
  if (!client.LauncherExe.empty()) c.AddMainFile(ChangeExtension(client.LauncherExe, ".cfg"), root);
  c.AddMainFile(client.SevenZipDLL, root);
}

}  // namespace

// Must agree with CollectBackupItems: these are the categories it adds through AddListBelow or
// AddExternal. Screenshots change sides, being walked as a tree when the deletion takes their
// folder whole.
TCategorySet BackupListedCategories(const TCategorySet& wholeFolders) {
  TCategorySet set;
  set.Add(BackupCategory::ExternalMods).Add(BackupCategory::GameLogs).Add(BackupCategory::Replays);
  if (!wholeFolders.Has(BackupCategory::Screenshots)) set.Add(BackupCategory::Screenshots);
  return set;
}

// client.ClientPath must end with '/': the prefix tests and the cuts by its length below rely on
// it.
RBackupItems CollectBackupItems(const RMods& mods, const RWOTInfo& client, const TBackupSet& include,
                                const TCategorySet& wholeFolders, const TWindowsPathOf& windowsPathOf,
                                const std::string& excludedSource, const std::vector<std::string>& folders,
                                const std::vector<std::string>& files, bool mainFiles) {
  TCollector c(client, windowsPathOf, excludedSource);
  const std::string root = kClientArchiveFolder;
  if (mainFiles) AddMainFiles(c, client, root);

  const auto wanted = [&](BackupCategory category, const RList& list) { return include.Has(category) && list.Found; };
  // A folder the deletion removes whole goes in whole, dot folders included.
  const auto whole = [&](BackupCategory category) { return wholeFolders.Has(category); };
  if (wanted(BackupCategory::Mods, mods.ModsFolder))
    c.AddTree(mods.ModsFolder, root + "mods/", whole(BackupCategory::Mods));
  if (wanted(BackupCategory::ResMods, mods.ResModsFolder))
    c.AddTree(mods.ResModsFolder, root + "res_mods/", whole(BackupCategory::ResMods));
  if (wanted(BackupCategory::ExternalMods, mods.ExternalMods)) c.AddExternal(mods.ExternalMods);
  if (wanted(BackupCategory::GameCache, mods.CacheFolder))
    c.AddTree(mods.CacheFolder, CacheArchiveFolder(mods.CacheFolder.Folder), whole(BackupCategory::GameCache));
  if (wanted(BackupCategory::GameLogs, mods.LogFiles)) c.AddListBelow(mods.LogFiles, root);
  // The deletion takes the screenshots folder whole, not only the pictures the scan listed.
  if (wanted(BackupCategory::Screenshots, mods.ScreenshotFiles)) {
    if (whole(BackupCategory::Screenshots))
      c.AddTree(mods.ScreenshotFiles, root + "screenshots/", true);
    else
      c.AddListBelow(mods.ScreenshotFiles, root + "screenshots/");
  }
  if (wanted(BackupCategory::Replays, mods.ReplayFiles)) c.AddListBelow(mods.ReplayFiles, root);
  for (const std::string& folder : folders) {
    RList tree;
    // The separator is added before the comparison, so that with the client at "/games/wot/" the
    // folder "/games/wot" is recognised as the client itself and refused. "/games/wot/mods/1.25"
    // gets the prefix "WorldOfTanks/mods/1.25/".
    tree.Folder = IncludeTrailingSeparator(folder);
    if (!tree.Folder.starts_with(client.ClientPath) || tree.Folder == client.ClientPath) {
      // The refusal drops everything collected so far, so the caller never gets a partial list.
      RBackupItems refused;
      refused.Error = "not a folder inside the client: " + folder;
      return refused;
    }
    c.AddTree(tree, root + tree.Folder.substr(client.ClientPath.size()), true);
  }
  for (const std::string& file : files) {
    // The size test refuses the client's own path, which would leave an empty name below the root.
    if (!file.starts_with(client.ClientPath) || file.size() == client.ClientPath.size()) {
      RBackupItems refused;
      refused.Error = "not a file inside the client: " + file;
      return refused;
    }
    c.AddFile(file, root + file.substr(client.ClientPath.size()));
  }
  return c.Finish();
}

}  // namespace zelvar
