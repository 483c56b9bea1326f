// The settings of a run that reaches no network and picks no client by itself: no update
// server (so no deep analysis), no extended list download, no statistics, no update check,
// no client from the registry or the program's folder. Benchmarks, tools and tests start
// from these and name their own client and backup.
#pragma once

#include "settings/Globals.h"

namespace zelvar::test {

inline RSettingsGlobals OfflineSettings() {
  RSettingsGlobals s;
  s.ConnectToGameServer = false;
  s.DownloadExtendedList = false;
  s.SendStatistics = false;
  s.AutoCheckUpdate = false;
  s.SearchInRegistry = false;
  s.SearchInCurrentFolder = false;
  return s;
}

}  // namespace zelvar::test
