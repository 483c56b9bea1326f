#include "scanner/DeepAnalysis.h"

#include "scanner/FileNames.h"
#include "scanner/GameFileKinds.h"

#include <array>
#include <iterator>
#include <string_view>

namespace zelvar {
namespace {

// True when path begins with folder + separator, ignoring letter case and the kind of
// separator.
bool IsBelow(std::string_view path, std::string_view folder) {
  // The length check keeps the index below in range. The separator check keeps "res_mods/a" out of
  // "res", as its character 3 is "_".
  if (path.size() <= folder.size()) return false;
  const char sep = path[folder.size()];
  return (sep == '/' || sep == '\\') && SameTextAscii(path.substr(0, folder.size()), folder);
}

using Groups = std::array<const RListInfo*, 4>;  // unused slots are null

void CollectOfficial(const Groups& groups, std::string_view folder, TOfficialFiles& official, TListedKinds& kinds) {
  official.Clear();
  std::size_t entries = 0;
  for (const RListInfo* group : groups)
    if (group != nullptr)
      for (const RFileInfo& file : group->Files) entries += IsBelow(file.FileName, folder);
  official.Reserve(entries);
  for (const RListInfo* group : groups)
    if (group != nullptr)
      for (const RFileInfo& file : group->Files)
        if (IsBelow(file.FileName, folder)) {
          official.Add(file.FileName);
          kinds.Add(file.FileName);
        }
}

// An empty list that takes as many paths as into takes.
RList LikeFor(const RList& into) {
  RList list;
  list.Files.MaxCount = into.Files.MaxCount;
  list.Folders.MaxCount = into.Folders.MaxCount;
  return list;
}

void Append(RList& found, RList& into) {
  into.Files.Append(std::move(found.Files));
  into.Folders.Append(std::move(found.Folders));
  into.Size += found.Size;
  std::move(found.ReadErrors.begin(), found.ReadErrors.end(), std::back_inserter(into.ReadErrors));
}

}  // namespace

SExtensions DeepAnalysisExtensions() {
  SExtensions extensions;
  for (std::string_view ext : kLogExtensions) extensions.emplace_back(ext);
  for (std::string_view ext : kImageExtensions) extensions.emplace_back(ext);
  extensions.emplace_back(kReplayExtension);
  return extensions;
}

RDeepAnalysisVerdict RunDeepAnalysis(const std::string& clientPath, const RWOTUpdate& update, RList& external,
                                     RExclusions& exclusions, TWalkStop stop) {
  exclusions.Extensions = DeepAnalysisExtensions();
  struct Walk {
    Groups groups;
    std::string_view folder;
  };
  const Walk walks[] = {
      {{&update.Client, &update.Locale, &update.SDContent, &update.HDContent}, "res"},
      {{&update.Client, nullptr, nullptr, nullptr}, "win32"},
      {{&update.Client, nullptr, nullptr, nullptr}, "win64"},
  };
  RDeepAnalysisVerdict verdict;
  TListedKinds kinds;
  // A game file the lists leave out is counted against them; it is foreign only where they
  // show they carry its kind.
  const TExcuse unproven = [&](std::string_view relative) {
    if (!IsGameFileKind(relative)) return false;
    ++verdict.LeftOut;
    return !kinds.Knows(relative);
  };
  RList found = LikeFor(external);
  for (const Walk& walk : walks) {
    CollectOfficial(walk.groups, walk.folder, exclusions.Official, kinds);
    // A folder the lists name nothing in is theirs to judge neither: its game files are
    // only counted against them.
    RList counted;
    RList& into = exclusions.Official.Empty() ? counted : found;
    ScanFolderExcept(clientPath + std::string(walk.folder) + "/", clientPath.size(), into.Files, into.Size,
                     into.Folders, exclusions.Extensions, exclusions.Official, &into.ReadErrors, unproven, stop);
    verdict.Named += static_cast<std::int64_t>(exclusions.Official.Taken());
  }
  const std::int64_t gameFiles = verdict.Named + verdict.LeftOut;
  if (verdict.Named * 100 < gameFiles * kMinNamedGameFilesPercent) {
    verdict.Proven = false;
    verdict.Reason = "the server's lists leave out " + std::to_string(verdict.LeftOut) + " of the " +
                     std::to_string(gameFiles) + " game files found in res, win32 and win64";
    exclusions = RExclusions{};
    return verdict;
  }
  Append(found, external);
  return verdict;
}

}  // namespace zelvar
