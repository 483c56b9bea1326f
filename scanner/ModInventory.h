// The mods inventory: each .wotmod package under mods/ by its meta.xml, the version
// folders of mods/ and res_mods/ that the client no longer loads, and what stands in each
// other's way. The packages are read through a reader the caller passes (the 7-Zip one
// lives in cleanup/, which this layer must not link).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/WOTInfo.h"
#include "scanner/ModMeta.h"
#include "scanner/ScanResult.h"

namespace zelvar {

inline constexpr const char* kPackageExtension = ".wotmod";
inline constexpr const char* kDisabledExtension = ".wotmod.disabled";
// The folder inside the client where safe mode keeps what it set aside, under the same
// paths ("mods/1.26.1.0/a.wotmod", "res_mods/1.26.1.0/gui/...").
inline constexpr const char* kSafeModeFolder = "zelvar-safe-mode";

// What a reader found inside one package.
struct RPackageContents {
  std::string Error;             // the package could not be read as a ZIP; the rest is empty
  bool HasMeta = false;          // a meta.xml at the top
  std::string MetaBytes;         // its bytes, at most kModMetaLimit
  bool MetaTooLarge = false;     // larger than kModMetaLimit: not read
  std::string MetaError;         // its bytes could not be read or failed their check
  bool Compressed = false;       // an entry is not stored: the game does not load it
  std::vector<std::string> Res;  // the files under res/, as stored ('/' between parts)
};

// Read may be called from several threads at once.
class IModPackageReader {
 public:
  virtual ~IModPackageReader() = default;
  virtual RPackageContents Read(const std::string& path) const = 0;
};

struct RModPackage {
  RModMeta Meta;              // Meta.Problem: why it is listed by its file name only
  std::string File;           // the absolute path
  std::string FileName;       // the name in its folder
  std::int64_t Size = 0;      // bytes
  std::string VersionFolder;  // the name of the mods/<version>/ folder it lies in
  bool Current = false;       // that folder is the one the client loads
  bool Enabled = true;        // not renamed to .wotmod.disabled
  std::string Problem;        // unreadable, no or broken meta.xml, compressed
  std::vector<std::string> Res;
  std::vector<std::string> Warnings;  // those of the inventory that concern this package
};

struct RStaleVersionFolder {
  std::string Folder;    // the absolute path, with the separator
  std::string Version;   // its name
  bool ResMods = false;  // under res_mods/, else under mods/
  std::int64_t Files = 0;
  std::int64_t Size = 0;
};

// Loose files of the current res_mods/<version>/ under one of its top folders ("gui/"), or
// under a deeper place mods share ("scripts/client/gui/mods/", "configs/xvm/"); "" holds
// the files right in the version folder.
struct RResModsGroup {
  std::string Folder;
  std::int64_t Files = 0;
  std::int64_t Size = 0;
};

struct RModInventory {
  std::string CurrentVersion;  // the version folder paths.xml names; empty when none
  std::vector<RModPackage> Packages;
  std::vector<RStaleVersionFolder> StaleFolders;
  std::vector<std::string> Warnings;
  std::string ResModsVersion;                // the res_mods version folder paths.xml names; empty when none
  std::vector<RResModsGroup> ResModsGroups;  // by folder name
  // What safe mode holds set aside (kSafeModeFolder): files and bytes, none when it is off.
  std::int64_t SafeModeFiles = 0;
  std::int64_t SafeModeSize = 0;
};

// The inventory of the client's mods/ and res_mods/. Links are never followed; a folder
// that cannot be read is skipped. Problems and warnings are told in language. scannedResMods
// is a scan's "res_mods"-folder list of this client, if any: when whole, the current
// version folder's groups are counted from it instead of walked again.
RModInventory InventoryMods(const RWOTInfo& client, const IModPackageReader& reader, unsigned language,
                            const RList* scannedResMods = nullptr);

// What a scan run beside the inventory gives it: whether the inventory is wanted (the
// client could be scanned), and the scan's "res_mods"-folder list.
struct RScannedForInventory {
  bool Wanted = false;
  const RList* ResMods = nullptr;
};
// The inventory of a client being scanned: its packages are read on threads of their own
// while scan runs on this one, so that their reading adds little to the scan's time; the
// rest is counted once scan is done. Empty when scan does not want it.
RModInventory InventoryBesideScan(const RWOTInfo& client, const IModPackageReader& reader, unsigned language,
                                  const std::function<RScannedForInventory()>& scan);

// The version folders of mods/ and res_mods/ other than the ones paths.xml names (mods/
// first, each tree in version order), with their files counted; none for a tree whose
// version paths.xml does not name.
std::vector<RStaleVersionFolder> FindStaleVersionFolders(const RWOTInfo& client);

struct RFolderFile {
  std::string Relative;  // below the folder, '/' between parts
  std::int64_t Size = 0;
};
// Each regular file below the folder, in name order; links are not followed (nor listed),
// a folder that cannot be read is skipped.
std::vector<RFolderFile> FilesBelow(const std::string& folder);

// The group of a file by its path below res_mods/<version>/ ('/' between parts).
std::string ResModsGroupOf(std::string_view relative);

// The version folder of a mods/ or res_mods/ path such as "<client>/mods/1.26.1.0";
// empty when paths.xml named none.
std::string VersionFolderName(const std::string& folder);

}  // namespace zelvar
