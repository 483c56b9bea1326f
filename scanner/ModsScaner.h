// The scanner: one whole scan of one client into the nine categories of RMods.
#pragma once

#include "client/WOTInfo.h"
#include "core/JobControl.h"
#include "integrity/WOTUpdate.h"
#include "platform/Paths.h"
#include "scanner/ExtendedList.h"
#include "scanner/PathsXmlValue.h"
#include "scanner/ScanResult.h"
#include "settings/Globals.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zelvar {

enum ScanResultCode : std::uint16_t {
  scFound = 0,         // scanned, at least one category found
  scNothingFound = 1,  // scanned, nothing found
  scDamaged = 2,       // not recognised or damaged; the scan stopped early
  scStopped = 3,       // stopped on request, its job's stop: what it found is not whole
};

// The download's events, as the integrity check takes them; the scanner makes them write
// into its job control.
struct RLoadEvents {
  std::function<void()> OnLoadStart;
  std::function<void(std::int32_t percent)> OnLoadProgress;
  std::function<void()> OnLoadFinish;
  // The scan's job was asked to stop: the download ends at once.
  std::function<bool()> StopRequested;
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

// Where a scan reads from besides the client: the seams the window, the console and tests
// set.
struct RScanInputs {
  TUpdateServerCheck CheckUpdateServer;  // empty: the server step is skipped
  TWindowsPathTranslator TranslateWindowsPath = PrefixDriveMapping;
  RExtendedListSource ExtendedListSource = DefaultExtendedListSource();
  std::string HomeFolder = HomeDir();  // never walked for outside input
  // A test seam: called on the scanning thread after each count of the files found.
  std::function<void()> AfterCount;
};

// What one scan found.
struct RScanOutcome {
  std::uint16_t Code = scDamaged;
  RMods Mods;
  // The update server's answer, matched against the client; ServerAsked says whether the
  // scan asked at all (otherwise Server is empty).
  RWOTUpdate Server;
  bool ServerAsked = false;
  // The warning for the user, in the options' language, when the scan went without the
  // server's lists because they do not account for the client; empty otherwise. The
  // caller shows it.
  std::string ServerWarning;
};

// Runs one scan of client (the components tree is the caller's to build from the result);
// sends its statistics through Statistics() when the options let it. job shows the files
// found so far (Scanning) and the server's download (Downloading, in percent).
RScanOutcome ScanClient(const RWOTInfo& client, const RScanOptions& options, const RScanInputs& inputs,
                        TJobControl& job);
RScanOutcome ScanClient(const RWOTInfo& client, const RScanOptions& options, const RScanInputs& inputs = {});

// Bytes of the found file categories, and of those whose selection option is on.
std::int64_t TotalSize(const RMods& mods);
std::int64_t SelectedSize(const RMods& mods, const RSettingsGlobals& selections);

}  // namespace zelvar
