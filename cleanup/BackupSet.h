// Which categories of a scan go into the backup archive.
#pragma once

#include <bitset>
#include <cstddef>

#include "cleanup/DeleteComponents.h"
#include "settings/Globals.h"

namespace zelvar {

// The archivable categories, in the order they are added. paths.xml is always among the
// main files and update downloads are never backed up, so neither is a category here.
enum class BackupCategory : int { Mods, ResMods, ExternalMods, GameCache, GameLogs, Screenshots, Replays };
inline constexpr int kBackupCategoryCount = 7;

class TBackupSet {
 public:
  TBackupSet& Add(BackupCategory c) {
    m_bits.set(static_cast<std::size_t>(c));
    return *this;
  }
  bool Has(BackupCategory c) const { return m_bits.test(static_cast<std::size_t>(c)); }
  bool Empty() const { return m_bits.none(); }
  static TBackupSet All() {
    TBackupSet s;
    s.m_bits.set();
    return s;
  }

 private:
  std::bitset<kBackupCategoryCount> m_bits;
};

// The option rule: mods and res_mods by the one internal-mods option, each other
// category by its own backup option.
TBackupSet BackupSetFromOptions(const RSettingsGlobals& settings);
// The console run's rule before a deletion: the option rule, narrowed to the categories
// that are to be deleted.
TBackupSet BackupSetForDeletion(const RSettingsGlobals& settings, const TDeleteSet& deleted);

}  // namespace zelvar
