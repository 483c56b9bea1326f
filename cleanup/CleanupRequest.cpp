/*
 * Gathers the settings and the caller's choices into one cleanup request, without judging any of
 * them.
 */
#include "cleanup/CleanupRequest.h"

namespace zelvar {

RCleanupRequest CleanupRequestFrom(const RSettingsGlobals& settings, const RWOTInfo& client, const RWOTUpdate& server,
                                   const TCategorySet& deleted, const TCategorySet& archived,
                                   const RWantedBackup& archive, std::vector<std::string> folders,
                                   std::vector<std::string> files) {
  // LibraryPath, OverwriteConfirmed, DryRun and RecreateOnlyWithInternalMods are not set here and
  // keep their defaults; a caller that needs them sets them on the returned value.
  RCleanupRequest request;
  request.Client = client;
  request.Delete = deleted;
  request.Folders = std::move(folders);
  request.Files = std::move(files);
  request.Backup = settings.BackupEnabled;
  request.BackupCategories = archived;
  request.Archive = archive.Path;
  request.ArchiveNamed = archive.Named;
  request.BackupLevel = settings.BackupCompressRatio;
  request.KeepPreferences = settings.KeepPreferences;
  request.KeepXVMTokens = settings.KeepXVMTokens;
  request.SendStatistics = settings.SendStatistics;
  // Empty when the connection setting is off or the server reported an error, even if server holds
  // a text.
  request.ServerPathsXml = ServerRepairText(server, settings.ConnectToGameServer);
  return request;
}

}  // namespace zelvar
