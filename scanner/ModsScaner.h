// The scanner: one whole scan of one client into the nine categories of RMods.
#pragma once

#include "client/WOTInfo.h"
#include "core/JobControl.h"
#include "integrity/WOTUpdate.h"
#include "scanner/ExtendedList.h"
#include "scanner/PathsXmlValue.h"
#include "scanner/ScanResult.h"
#include "scanner/ScanTree.h"
#include "settings/Globals.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zelvar {

enum ScanResultCode : std::uint16_t {
  scFound = 0,         // scanned, at least one category found
  scNothingFound = 1,  // scanned, nothing found
  scDamaged = 2,       // not recognised or damaged; the scan stopped early
};

// The download's events, as the integrity check takes them; the scanner makes them write
// into its job control.
struct RLoadEvents {
  std::function<void()> OnLoadStart;
  std::function<void(std::int32_t percent)> OnLoadProgress;
  std::function<void()> OnLoadFinish;
};

// The update-server step: the server's answer for the client, firing the events around
// its work. The scanner passes its own events on.
using TUpdateServerCheck = std::function<RWOTUpdate(const RWOTInfo& client, const RLoadEvents& events)>;

// What one scan is asked to do; the caller reads it from its own settings.
struct RScanOptions {
  bool ConnectToGameServer = true;
  bool DownloadExtendedList = true;
  // The cache lists only what its deletion would remove.
  bool KeepPreferences = true;
  bool KeepXVMTokens = true;
  bool SendStatistics = true;
  unsigned Language = 0;  // of the problems and notes the scan writes: 0 Russian, 1 English
};
RScanOptions ScanOptionsFrom(const RSettingsGlobals& settings, unsigned language);

class TModsScaner {
 public:
  TModsScaner();
  virtual ~TModsScaner() = default;

  // Runs one scan of a copy of client; sends its statistics through Statistics() when the
  // options let it. job shows the files found so far (Scanning) and the server's download
  // (Downloading, in percent).
  std::uint16_t Scan(const RWOTInfo& client, const RScanOptions& options, TJobControl& job);
  std::uint16_t Scan(const RWOTInfo& client, const RScanOptions& options);
  void Clear() { Mods.Clear(); }

  // Bytes of the found file categories, and of those whose selection option is on.
  std::int64_t TotalSize() const;
  std::int64_t SelectedSize(const RSettingsGlobals& selections) const;

  // Receives the components tree of a scan that found something; emptied at the start of
  // each scan. None in console mode. Its check states come from TreeSelections, which the
  // tree writes back.
  TScanTree* TreeView = nullptr;
  RSettingsGlobals* TreeSelections = nullptr;
  RMods Mods;
  // The update server's answer of the last scan, matched against the client; ServerAsked
  // says whether the last scan asked at all (otherwise Server is empty).
  RWOTUpdate Server;
  bool ServerAsked = false;
  // The warning for the user when the last scan went without the server's lists because
  // they do not account for the client; empty otherwise. The caller shows it.
  std::string ServerWarning(unsigned language) const;

  // Seams the window, the console and tests set.
  TUpdateServerCheck CheckUpdateServer;  // empty: the server step is skipped
  TWindowsPathTranslator TranslateWindowsPath = PrefixDriveMapping;
  RExtendedListSource ExtendedListSource = DefaultExtendedListSource();
  std::string HomeFolder;  // never walked for outside input; HomeDir() by default
  // A test seam: called on the scanning thread after each count of the files found.
  std::function<void()> AfterCount;

 private:
  std::uint16_t Run(const RScanOptions& options);
  void CollectExternalMods(const RScanOptions& options);
  void ReportFilesFound() const;

  RWOTInfo client_;
  TJobControl* job_ = nullptr;  // while a scan runs
};

}  // namespace zelvar
