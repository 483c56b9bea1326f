#include "cleanup/BackupArchive.h"

#include <filesystem>
#include <system_error>

#include "cleanup/FsPath.h"
#include "cleanup/SevenZipArchive.h"
#include "cleanup/SevenZipLibrary.h"
#include "core/ProcessState.h"
#include "core/Statistics.h"
#include "settings/Globals.h"

namespace zelvar {

namespace fs = std::filesystem;

RBackupResult CreateBackupArchive(const RMods& mods, const RWOTInfo& client, const TBackupSet& include,
                                  const RBackupControl& control) {
  RBackupResult result;
  try {
    const RSettingsGlobals& settings = Settings();
    const std::uint32_t level = settings.BackupCompressRatio;
    if (settings.SendStatistics) Statistics().SendEvent("Backup", "Create", "Zip", static_cast<std::int32_t>(level));

    const std::string archive = settings.BackupFileName;
    if (archive.empty()) {
      result.Message = "no backup file name is set";
      return result;
    }
    // The library first, so that nothing is created on the disk when it is unusable.
    const auto loaded = sevenzip::TSevenZipLibrary::Load(SevenZipDllPath);
    if (!loaded.Library) {
      result.Message = loaded.Error;
      return result;
    }

    RBackupItems items = CollectBackupItems(mods, client, include, control.WindowsPathOf,
                                            Utf8Path(FsPath(archive).lexically_normal()));
    if (!items.Error.empty()) {
      result.Message = items.Error;
      return result;
    }

    std::error_code ec;
    const fs::path folder = FsPath(archive).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
      result.Message = "cannot create the folder " + Utf8Path(folder) + ": " + ec.message();
      return result;
    }

    RArchiveOptions options;
    options.Method = level == 0 ? ArchiveMethod::Copy : ArchiveMethod::Deflate64;
    options.Level = level;
    options.Progress = control.Progress;
    options.Stop = control.Stop;
    const RArchiveResult written = WriteZipArchive(SevenZipDllPath, archive, items.Items, options);
    result.Ok = written.Ok;
    result.Canceled = written.Canceled;
    result.Message = written.Message;
    result.Entries = written.Ok ? items.Items.size() : 0;
  } catch (const std::exception& e) {
    result = RBackupResult{};
    result.Message = std::string("cannot create the backup: ") + e.what();
  }
  return result;
}

}  // namespace zelvar
