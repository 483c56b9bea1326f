#include "scanner/ModInventory.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "core/AsciiCase.h"
#include "core/FolderPath.h"
#include "core/Texts.h"
#include "platform/CaseFold.h"
#include "platform/DirectoryWalker.h"
#include "platform/FileSystem.h"

namespace zelvar {
namespace {

// Each regular file below the folder, its path relative to it, and its size, asked of the
// system only when the visitor wants it; links are not followed.
using TSizeOf = std::function<std::int64_t()>;
using TVisit = std::function<void(const std::string& relative, const TSizeOf& size)>;

void WalkFiles(TDirectoryReader& folder, const std::string& relative, const TVisit& visit) {
  RDirEntry entry;
  while (folder.Next(entry)) {
    const std::string path = relative + entry.Name;
    if (entry.Kind == EntryKind::Folder) {
      TDirectoryReader child = folder.OpenChild(entry.Name);
      if (child.IsOpen()) WalkFiles(child, path + "/", visit);
    } else if (entry.Kind == EntryKind::File) {
      visit(path, [&] { return folder.SizeOf(entry); });
    }
  }
}

void WalkFolder(const std::string& folder, const TVisit& visit) {
  TDirectoryReader reader = TDirectoryReader::Open(folder);
  if (reader.IsOpen()) WalkFiles(reader, {}, visit);
}

// The version folders directly under root ("<client>/mods/"), by name.
std::vector<std::string> VersionFoldersIn(const std::string& root) {
  std::vector<std::string> names;
  TDirectoryReader reader = TDirectoryReader::Open(root);
  if (!reader.IsOpen()) return names;
  RDirEntry entry;
  while (reader.Next(entry))
    if (entry.Kind == EntryKind::Folder && IsVersionFolderName(entry.Name)) names.push_back(entry.Name);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int c = CompareVersions(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

bool EndsWithAscii(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && SameTextAscii(text.substr(text.size() - end.size()), end);
}

std::string Shown(const RModPackage& p) {
  return p.FileName + (p.Meta.Version.empty() ? std::string() : " (" + p.Meta.Version + ")");
}

// Fills what the package's file and its meta.xml tell.
void ReadPackage(const IModPackageReader& reader, RModPackage& package, unsigned language) {
  package.FileName = FileNameOf(package.File);
  package.Enabled = !EndsWithAscii(package.FileName, kDisabledExtension);
  RPackageContents contents = reader.Read(package.File);
  package.Res = std::move(contents.Res);
  if (!contents.Error.empty()) {
    package.Problem = TextWith(sPackageNotZip, language, {contents.Error});
    return;
  }
  if (!contents.HasMeta)
    package.Problem = Text(sPackageNoMeta, language);
  else if (contents.MetaTooLarge)
    package.Problem = Text(sMetaTooLarge, language);
  else if (!contents.MetaError.empty())
    package.Problem = TextWith(sMetaUnreadable, language, {contents.MetaError});
  else
    package.Meta = ParseModMeta(contents.MetaBytes, language);
  if (package.Problem.empty()) package.Problem = package.Meta.Problem;
  if (contents.Compressed) {
    const std::string& compressed = Text(sPackageCompressed, language);
    package.Problem = package.Problem.empty() ? compressed : package.Problem + "; " + compressed;
  }
}

// Each package is its own archive: a few threads read them at once, as most of the time is
// spent waiting for the disk and in the library's opening of each one.
void ReadPackages(const IModPackageReader& reader, std::vector<RModPackage>& packages, unsigned language) {
  constexpr std::size_t kPerThread = 16;
  const std::size_t threads =
      std::min<std::size_t>({8, std::max(1u, std::thread::hardware_concurrency()), packages.size() / kPerThread + 1});
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < packages.size(); i = next++) ReadPackage(reader, packages[i], language);
  };
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
}

// The warning for the inventory, and for each package it concerns.
void Warn(RModInventory& inventory, std::string warning, const std::vector<RModPackage*>& packages) {
  for (RModPackage* p : packages) p->Warnings.push_back(warning);
  inventory.Warnings.push_back(std::move(warning));
}

void WarnDuplicateIds(RModInventory& inventory, unsigned language) {
  std::map<std::pair<std::string, std::string>, std::vector<RModPackage*>> byId;
  for (RModPackage& p : inventory.Packages)
    if (p.Enabled && !p.Meta.Id.empty()) byId[{p.VersionFolder, p.Meta.Id}].push_back(&p);
  for (const auto& [key, packages] : byId) {
    if (packages.size() < 2) continue;
    std::string names;
    for (const RModPackage* p : packages) names += (names.empty() ? "" : ", ") + Shown(*p);
    Warn(inventory, TextWith(sPackagesSameId, language, {key.second, key.first, names}), packages);
  }
}

void WarnSharedPaths(RModInventory& inventory, unsigned language) {
  // Which packages carry each path, in the current folder, enabled only: the others are not loaded.
  std::unordered_map<std::string, RModPackage*> owner;
  std::map<std::pair<RModPackage*, RModPackage*>, std::pair<std::string, std::size_t>> clashes;
  for (RModPackage& p : inventory.Packages) {
    if (!p.Current || !p.Enabled) continue;
    for (const std::string& path : p.Res) {
      const auto [at, fresh] = owner.emplace(FoldCase(path), &p);
      if (fresh || at->second == &p) continue;
      auto& clash = clashes[{at->second, &p}];
      if (clash.second++ == 0) clash.first = path;
    }
  }
  for (const auto& [pair, clash] : clashes) {
    // Two copies of one mod are told of once, as a duplicate id.
    if (!pair.first->Meta.Id.empty() && pair.first->Meta.Id == pair.second->Meta.Id) continue;
    Warn(inventory,
         TextWith(sPackagesShareFile, language, {pair.first->FileName, pair.second->FileName, clash.first}) +
             (clash.second > 1 ? TextWith(sSharedInAll, language, {std::to_string(clash.second)}) : std::string()),
         {pair.first, pair.second});
  }
}

// Asked path by path of the loaded packages, so that the cost follows the packages and not
// the size of res_mods (which the scan walks already). Names match as the system matches them.
void WarnOverrides(RModInventory& inventory, const std::string& resModsFolder, const std::string& version,
                   unsigned language) {
  if (KindOfPath(resModsFolder) != PathKind::Folder) return;
  // Most packages bring folders res_mods has not: a folder is asked about once.
  std::unordered_map<std::string, bool> folders;
  const auto inResMods = [&](const std::string& relative) {
    const std::string parent = relative.substr(0, relative.rfind('/') + 1);
    auto [at, fresh] = folders.emplace(parent, false);
    if (fresh) at->second = parent.empty() || KindOfPath(resModsFolder + parent) == PathKind::Folder;
    return at->second && KindOfPath(resModsFolder + relative) == PathKind::File;
  };
  for (RModPackage& p : inventory.Packages) {
    if (!p.Current || !p.Enabled) continue;
    std::size_t count = 0;
    std::string first;
    for (const std::string& path : p.Res)
      // An entry's name is outside input: one that climbs out is no file of res_mods.
      if (path.size() > 4 && path.find("..") == std::string::npos && inResMods(path.substr(4)) && count++ == 0)
        first = path.substr(4);
    if (count == 0) continue;
    std::string warning = TextWith(sResModsOverrides, language, {version, p.FileName, first});
    if (count > 1) warning += TextWith(sInAll, language, {std::to_string(count)});
    Warn(inventory, std::move(warning), {&p});
  }
}

// Every file of a stale folder, counted.
RStaleVersionFolder StaleFolder(const std::string& root, const std::string& name, bool resMods) {
  RStaleVersionFolder stale;
  stale.Folder = root + name + "/";
  stale.Version = name;
  stale.ResMods = resMods;
  WalkFolder(stale.Folder, [&](const std::string&, const TSizeOf& size) {
    ++stale.Files;
    stale.Size += size();
  });
  return stale;
}

// The stale folders, the current res_mods by its groups and what safe mode holds.
void CountLooseFiles(const RWOTInfo& client, const std::string& resModsRoot, const std::string& resModsVersion,
                     const RList* scanned, RModInventory& out) {
  out.StaleFolders = FindStaleVersionFolders(client);
  if (!resModsVersion.empty()) {
    out.ResModsVersion = resModsVersion;
    std::map<std::string, RResModsGroup> groups;
    const auto count = [&](std::string_view relative, std::int64_t size) {
      RResModsGroup& group = groups[ResModsGroupOf(relative)];
      ++group.Files;
      group.Size += size;
    };
    const std::string folder = resModsRoot + resModsVersion + "/";
    // The scan has just walked res_mods/ whole: its list is what a walk would find.
    if (scanned != nullptr && !scanned->Capped() && scanned->Folder == resModsRoot) {
      const std::vector<std::int64_t>& sizes = scanned->Files.Sizes();
      std::size_t i = 0;
      for (const std::string& path : scanned->Files) {
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0)
          count(std::string_view(path).substr(folder.size()), std::max<std::int64_t>(sizes[i], 0));
        ++i;
      }
    } else {
      WalkFolder(folder, [&](const std::string& relative, const TSizeOf& size) { count(relative, size()); });
    }
    for (auto& [folder, group] : groups) {
      group.Folder = folder;
      out.ResModsGroups.push_back(group);
    }
  }
  WalkFolder(client.ClientPath + kSafeModeFolder + "/", [&](const std::string&, const TSizeOf& size) {
    ++out.SafeModeFiles;
    out.SafeModeSize += size();
  });
}

}  // namespace

std::string VersionFolderName(const std::string& folder) {
  return folder.empty() ? std::string() : FileNameOf(WithoutTrailingSeparators(folder));
}

std::string ResModsGroupOf(std::string_view relative) {
  // Places many mods share, each its own group rather than one big "scripts/".
  static constexpr std::string_view kShared[] = {"scripts/client/gui/mods/", "scripts/client/mods/", "configs/xvm/",
                                                 "gui/flash/", "gui/scaleform/"};
  for (const std::string_view place : kShared)
    if (relative.size() > place.size() && SameTextAscii(relative.substr(0, place.size()), place))
      return std::string(relative.substr(0, place.size()));
  const std::size_t slash = relative.find('/');
  return slash == std::string_view::npos ? std::string() : std::string(relative.substr(0, slash + 1));
}

std::vector<RFolderFile> FilesBelow(const std::string& folder) {
  std::vector<RFolderFile> files;
  WalkFolder(folder, [&](const std::string& relative, const TSizeOf& size) { files.push_back({relative, size()}); });
  std::sort(files.begin(), files.end(),
            [](const RFolderFile& a, const RFolderFile& b) { return a.Relative < b.Relative; });
  return files;
}

std::vector<RStaleVersionFolder> FindStaleVersionFolders(const RWOTInfo& client) {
  std::vector<RStaleVersionFolder> stale;
  if (client.ClientPath.empty()) return stale;
  // Without a version from paths.xml nothing is stale: nothing may be offered for deletion.
  for (const bool resMods : {false, true}) {
    const std::string current = VersionFolderName(resMods ? client.ResModsDir : client.ModsDir);
    if (current.empty()) continue;
    const std::string root = client.ClientPath + (resMods ? "res_mods/" : "mods/");
    for (const std::string& name : VersionFoldersIn(root))
      if (name != current) stale.push_back(StaleFolder(root, name, resMods));
  }
  return stale;
}

namespace {

// The packages of mods/, by version folder and path, read through reader.
std::vector<RModPackage> ReadModPackages(const RWOTInfo& client, const IModPackageReader& reader, unsigned language) {
  std::vector<RModPackage> packages;
  const std::string currentVersion = VersionFolderName(client.ModsDir);
  const std::string modsRoot = client.ClientPath + "mods/";
  std::vector<std::string> folders = VersionFoldersIn(modsRoot);
  if (!currentVersion.empty() && std::find(folders.begin(), folders.end(), currentVersion) == folders.end() &&
      DirectoryExists(modsRoot + currentVersion))
    folders.push_back(currentVersion);
  for (const std::string& name : folders) {
    const bool current = name == currentVersion;
    const std::string folder = modsRoot + name + "/";
    std::vector<std::pair<std::string, std::int64_t>> files;
    WalkFolder(folder, [&](const std::string& relative, const TSizeOf& size) {
      if (EndsWithAscii(relative, kPackageExtension) || EndsWithAscii(relative, kDisabledExtension))
        files.emplace_back(relative, size());
    });
    std::sort(files.begin(), files.end());
    for (const auto& [relative, size] : files) {
      RModPackage package;
      package.File = folder + relative;
      package.Size = size;
      package.VersionFolder = name;
      package.Current = current;
      packages.push_back(std::move(package));
    }
  }
  ReadPackages(reader, packages, language);
  return packages;
}

RModInventory Assemble(const RWOTInfo& client, std::vector<RModPackage> packages, RModInventory loose,
                       unsigned language) {
  RModInventory inventory = std::move(loose);
  inventory.CurrentVersion = VersionFolderName(client.ModsDir);
  inventory.Packages = std::move(packages);
  WarnDuplicateIds(inventory, language);
  WarnSharedPaths(inventory, language);
  if (!inventory.ResModsVersion.empty())
    WarnOverrides(inventory, client.ClientPath + "res_mods/" + inventory.ResModsVersion + "/", inventory.ResModsVersion,
                  language);
  return inventory;
}

}  // namespace

RModInventory InventoryMods(const RWOTInfo& client, const IModPackageReader& reader, unsigned language,
                            const RList* scannedResMods) {
  if (client.ClientPath.empty()) return {};
  // The folders are walked and sized on a thread of their own while the packages are read.
  RModInventory loose;
  std::thread walker([&] {
    CountLooseFiles(client, client.ClientPath + "res_mods/", VersionFolderName(client.ResModsDir), scannedResMods,
                    loose);
  });
  std::vector<RModPackage> packages;
  try {
    packages = ReadModPackages(client, reader, language);
  } catch (...) {
    walker.join();
    throw;
  }
  walker.join();
  return Assemble(client, std::move(packages), std::move(loose), language);
}

RModInventory InventoryBesideScan(const RWOTInfo& client, const IModPackageReader& reader, unsigned language,
                                  const std::function<RScannedForInventory()>& scan) {
  std::vector<RModPackage> packages;
  std::exception_ptr failure;
  std::thread read([&] {
    try {
      if (!client.ClientPath.empty()) packages = ReadModPackages(client, reader, language);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  RScannedForInventory scanned;
  try {
    scanned = scan();
  } catch (...) {
    read.join();
    throw;
  }
  read.join();
  if (failure) std::rethrow_exception(failure);
  if (!scanned.Wanted || client.ClientPath.empty()) return {};
  RModInventory loose;
  CountLooseFiles(client, client.ClientPath + "res_mods/", VersionFolderName(client.ResModsDir), scanned.ResMods,
                  loose);
  return Assemble(client, std::move(packages), std::move(loose), language);
}

}  // namespace zelvar
