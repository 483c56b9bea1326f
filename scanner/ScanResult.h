// The result of one scan: nine categories of files found in and around a client.
#pragma once

#include "core/FilesList.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace zelvar {

// Node types of the components tree.
enum NodeType : std::int32_t {
  ntLeaf = -1,
  ntRoot = 0,
  ntInternalMods = 1,
  ntModsFolder = 2,
  ntResModsFolder = 3,
  ntPathsXml = 4,
  ntExternalMods = 5,
  ntCache = 6,
  ntUpdates = 7,
  ntLogFiles = 8,
  ntScreenshots = 9,
  ntReplays = 10,
  // Below the "mods"-folder and "res_mods"-folder nodes: one .wotmod package (with its own
  // check box), and a version folder the client no longer loads (its packages below it).
  ntModPackage = 11,
  ntStaleVersionFolder = 12,
};

// A folder a walk could not read, and the system's reason: its category is incomplete.
struct RReadError {
  std::string Path;
  std::string Error;
  bool operator==(const RReadError&) const = default;
};
using TReadErrors = std::vector<RReadError>;

struct RList {
  bool Found = false;
  std::string Name;
  std::string Folder;  // with the separator; set when found
  TFilesList Files;
  TFilesList Folders;      // deepest first, the start folder last
  std::int64_t Size = 0;   // of every file found, listed or not
  TReadErrors ReadErrors;  // folders below that could not be read
  // Set by the scan when a list was capped: fills an empty list of no cap with the whole
  // category, walked again, for whatever must reach every file (backup, deletion).
  std::function<void(RList& whole)> Refill;

  bool Capped() const { return Files.Capped() || Folders.Capped(); }

  // Forgets the files; Name and Folder stay. The lists take the cap of the moment.
  void Clear() {
    Found = false;
    Files.Clear();
    Folders.Clear();
    Files.MaxCount = Folders.MaxCount = FileListCap();
    Size = 0;
    ReadErrors.clear();
    Refill = nullptr;
  }
};

inline RList NamedList(const char* name) {
  RList list;
  list.Name = name;
  return list;
}

struct RXMLRecord {
  std::uint16_t Line = 0;  // 0 = the first line of paths.xml
  bool External = false;   // false: a standard entry whose file or folder is missing
  std::string Path;
  bool IsFolder = false;
  // An external target outside the game's world: listed, never walked or deleted.
  bool Outside = false;
};

struct RPathsXML {
  bool Found = false;
  std::string Name = "Modified \"paths.xml\"";
  std::string FileName;
  std::vector<std::string> Lines;
  std::vector<RXMLRecord> Records;  // ascending Line
  std::string Problem;              // why the file was refused as the client's own; empty when it was not

  // Forgets the lines and findings; Name and FileName stay.
  void Clear() {
    Found = false;
    Problem.clear();
    Lines.clear();
    Records.clear();
  }
};

// The labels are the same in both interface languages.
struct RMods {
  RList ModsFolder = NamedList("\"mods\"-folder");
  RList ResModsFolder = NamedList("\"res_mods\"-folder");
  RList ExternalMods = NamedList("External mods and files");
  RPathsXML ModifiedPathsXML;
  RList CacheFolder = NamedList("Cache-folder");
  RList UpdatesFiles = NamedList("Updates-files");
  RList LogFiles = NamedList("Log, Bak-files");
  RList ScreenshotFiles = NamedList("Screenshots-files");
  RList ReplayFiles = NamedList("Wotreplay-files");

  void Clear() {
    for (RList* list : {&ModsFolder, &ResModsFolder, &ExternalMods, &CacheFolder, &UpdatesFiles, &LogFiles,
                        &ScreenshotFiles, &ReplayFiles})
      list->Clear();
    ModifiedPathsXML.Clear();
  }
};

}  // namespace zelvar
