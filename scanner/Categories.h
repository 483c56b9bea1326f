// The nine categories of a scan, described once: what the scanner fills, what the tree
// shows, what the settings select, what the backup archives, what the deletion removes in
// which order, and what the report and the console's options call them. Header only: the
// cleanup layer reads it without linking the scanner.
#pragma once

#include "scanner/ScanResult.h"
#include "settings/Globals.h"

#include <cstdint>
#include <optional>

namespace zelvar {

// In the order of the deletion sequence, which is also the order of the tree.
enum class Category : int { Mods, ResMods, PathsXml, ExternalMods, GameCache, Updates, GameLogs, Screenshots, Replays };
inline constexpr int kCategoryCount = 9;

class TCategorySet {
 public:
  constexpr TCategorySet& Add(Category c) {
    bits_ |= Bit(c);
    return *this;
  }
  constexpr bool Has(Category c) const { return (bits_ & Bit(c)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  static constexpr TCategorySet All() {
    TCategorySet s;
    s.bits_ = (1u << kCategoryCount) - 1;
    return s;
  }
  constexpr TCategorySet operator&(const TCategorySet& other) const {
    TCategorySet s;
    s.bits_ = bits_ & other.bits_;
    return s;
  }
  friend constexpr bool operator==(const TCategorySet&, const TCategorySet&) = default;

 private:
  static constexpr std::uint32_t Bit(Category c) { return 1u << static_cast<int>(c); }
  std::uint32_t bits_ = 0;
};

// How the deletion removes a category: its folder whole (files the scan never listed
// included), or its listed files one by one and then the folders they leave empty; paths.xml
// is repaired instead.
enum class TRemoval { Folder, Files, Repair };

struct RCategory {
  Category Id;
  std::int32_t NodeType;
  // The RMods member's name, which is also the category's key in the report.
  const char* Field;
  // The file list; none for paths.xml, which is repaired, not listed.
  RList RMods::*List;
  bool RSettingsGlobals::*Selection;
  // The backup option; none where the category is never archived (paths.xml goes with the
  // client's main files, update downloads come again from the server).
  bool RSettingsGlobals::*Backup;
  // The console options that delete and back it up (mods and res_mods share theirs).
  const char* DeleteOption;
  const char* BackupOption;
  // The statistics label of its deletion.
  const char* DeleteEvent;
  TRemoval Removal;
};

inline constexpr RCategory kCategories[kCategoryCount] = {
    {Category::Mods, ntModsFolder, "ModsFolder", &RMods::ModsFolder, &RSettingsGlobals::SelectedMods,
     &RSettingsGlobals::BackupInternalMods, "del-internal-mods", "backup-internal-mods", "Internal-mods.Mods",
     TRemoval::Folder},
    {Category::ResMods, ntResModsFolder, "ResModsFolder", &RMods::ResModsFolder, &RSettingsGlobals::SelectedResMods,
     &RSettingsGlobals::BackupInternalMods, "del-internal-mods", "backup-internal-mods", "Internal-mods.ResMods",
     TRemoval::Folder},
    {Category::PathsXml, ntPathsXml, "ModifiedPathsXML", nullptr, &RSettingsGlobals::SelectedPathsXml, nullptr,
     "del-modified-paths-xml", nullptr, "Paths.xml", TRemoval::Repair},
    {Category::ExternalMods, ntExternalMods, "ExternalMods", &RMods::ExternalMods,
     &RSettingsGlobals::SelectedExternalMods, &RSettingsGlobals::BackupExternalMods, "del-external-mods",
     "backup-external-mods", "External-mods", TRemoval::Files},
    {Category::GameCache, ntCache, "CacheFolder", &RMods::CacheFolder, &RSettingsGlobals::SelectedGameCache,
     &RSettingsGlobals::BackupGameCache, "del-cache-folder", "backup-cache-folder", "Cache WOT", TRemoval::Folder},
    {Category::Updates, ntUpdates, "UpdatesFiles", &RMods::UpdatesFiles, &RSettingsGlobals::SelectedUpdates, nullptr,
     "del-updates-files", nullptr, "Updates WOT", TRemoval::Folder},
    {Category::GameLogs, ntLogFiles, "LogFiles", &RMods::LogFiles, &RSettingsGlobals::SelectedGameLogs,
     &RSettingsGlobals::BackupGameLogs, "del-log-files", "backup-log-files", "Logs WOT", TRemoval::Files},
    {Category::Screenshots, ntScreenshots, "ScreenshotFiles", &RMods::ScreenshotFiles,
     &RSettingsGlobals::SelectedScreenshots, &RSettingsGlobals::BackupScreenshots, "del-screenshots-files",
     "backup-screenshots-files", "Screenshots WOT", TRemoval::Folder},
    {Category::Replays, ntReplays, "ReplayFiles", &RMods::ReplayFiles, &RSettingsGlobals::SelectedReplays,
     &RSettingsGlobals::BackupReplays, "del-wotreplays-files", "backup-wotreplays-files", "Replays WOT",
     TRemoval::Files},
};

constexpr bool InSequenceOrder() {
  for (int i = 0; i < kCategoryCount; ++i)
    if (static_cast<int>(kCategories[i].Id) != i) return false;
  return true;
}
static_assert(InSequenceOrder(), "kCategories is indexed by Category");

constexpr const RCategory& CategoryInfo(Category c) { return kCategories[static_cast<int>(c)]; }

// The category shown by a node of this type, or nullptr for any other type.
constexpr const RCategory* CategoryOfNode(std::int32_t type) {
  for (const RCategory& c : kCategories)
    if (c.NodeType == type) return &c;
  return nullptr;
}

// The categories with a backup option: every other one is never archived.
constexpr TCategorySet ArchivableCategories() {
  TCategorySet set;
  for (const RCategory& c : kCategories)
    if (c.Backup != nullptr) set.Add(c.Id);
  return set;
}

// The deleted categories that go as whole folders. The cache goes file by file instead
// when files in it are kept (preferences.xml, xvm's tokens).
constexpr TCategorySet RemovedAsFolders(const TCategorySet& deleted, bool keepingCacheFiles) {
  TCategorySet set;
  for (const RCategory& c : kCategories)
    if (c.Removal == TRemoval::Folder && !(c.Id == Category::GameCache && keepingCacheFiles)) set.Add(c.Id);
  return set & deleted;
}

// Found: a file list with files, or a modified paths.xml.
inline bool CategoryFound(const RMods& mods, const RCategory& c) {
  return c.List != nullptr ? (mods.*c.List).Found : mods.ModifiedPathsXML.Found;
}

// The categories whose selection setting is on.
inline TCategorySet SelectedCategories(const RSettingsGlobals& settings) {
  TCategorySet set;
  for (const RCategory& c : kCategories)
    if (settings.*c.Selection) set.Add(c.Id);
  return set;
}

// The scan with each capped list of wanted walked again whole, without a cap, for work that
// must reach every file of a category and not only those listed; the scan itself when no
// such list was capped. A whole copy lives in holder.
inline const RMods& WholeMods(const RMods& mods, TCategorySet wanted, std::optional<RMods>& holder) {
  bool any = false;
  for (const RCategory& c : kCategories)
    any = any || (c.List != nullptr && wanted.Has(c.Id) && (mods.*c.List).Capped() && (mods.*c.List).Refill);
  if (!any) return mods;
  holder.emplace();
  for (const RCategory& c : kCategories) {
    if (c.List == nullptr) continue;
    const RList& list = mods.*c.List;
    RList& whole = *holder.*c.List;
    if (!wanted.Has(c.Id) || !list.Capped() || !list.Refill) {
      whole = list;
      continue;
    }
    whole.Name = list.Name;
    whole.Folder = list.Folder;
    whole.Files.MaxCount = whole.Folders.MaxCount = TFilesList::kUnlimited;
    list.Refill(whole);
    whole.Found = whole.Files.Count() > 0;
  }
  holder->ModifiedPathsXML = mods.ModifiedPathsXML;
  return *holder;
}

}  // namespace zelvar
