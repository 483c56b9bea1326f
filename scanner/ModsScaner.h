// The scanner: one whole scan of one client into the nine categories of RMods.
#pragma once

#include "client/WOTInfo.h"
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

struct RLoadEvents {
  std::function<void()> OnLoadStart;
  std::function<void(std::int32_t percent)> OnLoadProgress;
  std::function<void()> OnLoadFinish;
};

// The update-server step: fills WOTUpdate() for the client, firing the events around its
// work. The scanner passes its own events on.
using TUpdateServerCheck = std::function<void(const RWOTInfo& client, const RLoadEvents& events)>;

class TModsScaner {
 public:
  TModsScaner();
  virtual ~TModsScaner() = default;

  // Runs one scan of a copy of client. Reads the options of Settings() and the server
  // data of WOTUpdate(); sends its statistics through Statistics().
  std::uint16_t Scan(const RWOTInfo& client);
  void Clear() { Mods.Clear(); }

  // Bytes of the found file categories, and of those whose selection option is on.
  std::int64_t TotalSize() const;
  std::int64_t SelectedSize() const { return SelectedSize(Settings()); }
  std::int64_t SelectedSize(const RSettingsGlobals& selections) const;

  // Receives the components tree of a scan that found something; emptied at the start of
  // each scan. None in console mode.
  TScanTree* TreeView = nullptr;
  RMods Mods;
  RLoadEvents Events;  // OnLoadStart, OnLoadProgress, OnLoadFinish
  // The files found so far, after each category; called on the scanning thread.
  std::function<void(std::int64_t filesFound)> OnFilesFound;

  // Seams the window, the console and tests set.
  TUpdateServerCheck CheckUpdateServer;  // empty: the server step is skipped
  TWindowsPathTranslator TranslateWindowsPath = PrefixDriveMapping;
  RExtendedListSource ExtendedListSource = DefaultExtendedListSource();
  std::string HomeFolder;  // never walked for outside input; HomeDir() by default

 private:
  std::uint16_t Run();
  void CollectExternalMods();
  void ReportFilesFound() const;

  RWOTInfo client_;
};

}  // namespace zelvar
