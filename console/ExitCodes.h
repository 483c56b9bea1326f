// The console run's exit codes: 0 is success, each kind of failure has its own code.
#pragma once

namespace zelvar {

enum ExitCode : int {
  kExitSuccess = 0,
  kExitUsage = 2,                 // the command line could not be parsed and no window could open
  kExitClientNotFound = 3,        // no --wot-path, or the client record could not be read
  kExitExeMissing = 4,            // WorldOfTanks.exe is not in the client folder
  kExitScanFailed = 5,            // the client was not recognised or is damaged
  kExitBackupFailed = 6,          // the backup could not be written or its file was refused (nothing was
                                  // deleted), the report's file was refused (nothing was done), or the
                                  // archive to restore cannot be read, fails its test or is no Zelvar backup
  kExitDeleteFailed = 7,          // the deletion stopped on an error, or an entry could not be removed
  kExitStopped = 8,               // Ctrl-C or SIGTERM stopped the run
  kExitLaunchFailed = 9,          // the launcher or Game Center is missing or did not start
  kExitNoWindow = 10,             // the window was asked for but cannot open here
  kExitReportFailed = 12,         // everything else went well, but the report or the output could not be written
  kExitRestoreIncomplete = 13,    // conflicts or refusals left entries of the backup unrestored
  kExitGameRunning = 14,          // the client's game or launcher runs: nothing was changed
  kExitModNotFound = 15,          // the mods action found nothing it was asked for (no package of that
                                  // id, no stale version folder of that version): nothing was changed
  kExitModActionIncomplete = 16,  // the mods action left files where they were (something at the target,
                                  // or the move failed); the rest was done
};

}  // namespace zelvar
