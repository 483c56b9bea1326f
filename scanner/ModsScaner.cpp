#include "scanner/ModsScaner.h"

#include "client/ClientMainFiles.h"
#include "client/PathText.h"
#include "core/Statistics.h"
#include "core/TextLines.h"
#include "core/Texts.h"
#include "integrity/UpdateCheck.h"
#include "integrity/WOTUpdate.h"
#include "platform/DirectoryWalker.h"
#include "platform/Paths.h"
#include "scanner/DeepAnalysis.h"
#include "scanner/FolderWalkers.h"
#include "scanner/PathsXmlAnalysis.h"
#include "scanner/ProtectedFolders.h"
#include "scanner/ServerDataMatch.h"
#include "scanner/TextFile.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zelvar {
namespace {

// Far beyond any paths.xml the game writes (about 16 KB).
constexpr std::size_t kMaxPathsXmlBytes = 16 * 1024 * 1024;

// Anything but a folder, a link as itself (the client's FileExists follows links).
bool PresentAsFile(const std::string& path) {
  const PathKind kind = KindOfPath(path);
  return kind != PathKind::Missing && kind != PathKind::Folder;
}

// Found and Folder follow the files.
void Settle(RList& list, const std::string& folder) {
  if (list.Files.Total() == 0) return;
  list.Found = true;
  list.Folder = folder;
}

// Fills list; when its cap cut it, keeps fill so that the category can be walked again
// whole.
void Fill(RList& list, std::function<void(RList&)> fill) {
  fill(list);
  if (list.Capped()) list.Refill = std::move(fill);
}

// Keeps the first of repeated paths; gives how many went. Only the stored paths are
// compared: beyond a cap a repeat is counted twice (the category walked again whole has
// none). Hashes find the few candidates, so no second copy of a long list is made.
template <typename OnDropped>
std::size_t DropRepeats(TFilesList& list, OnDropped onDropped) {
  const std::hash<std::string> hash;
  std::vector<std::size_t> hashes;
  hashes.reserve(static_cast<std::size_t>(list.Count()));
  for (const std::string& path : list) hashes.push_back(hash(path));
  std::sort(hashes.begin(), hashes.end());
  std::unordered_set<std::size_t> repeated;
  for (std::size_t i = 1; i < hashes.size(); ++i)
    if (hashes[i] == hashes[i - 1]) repeated.insert(hashes[i]);
  if (repeated.empty()) return 0;
  std::unordered_set<std::string> seen;
  return list.RemoveIf([&](const std::string& path) {
    if (!repeated.contains(hash(path)) || seen.insert(path).second) return false;
    onDropped(path);
    return true;
  });
}

// paths.xml, the server's lists and the extended list may name the same file: it is
// counted, sized and deleted once.
void DropRepeatedPaths(RList& list) {
  DropRepeats(list.Files,
              [&list](const std::string& file) { list.Size -= std::max<std::int64_t>(FileSizeOf(file), 0); });
  DropRepeats(list.Folders, [](const std::string&) {});
  list.Size = std::max<std::int64_t>(list.Size, 0);
}

// Every file below folder.
std::function<void(RList&)> WholeFolder(const std::string& folder) {
  return [folder](RList& list) {
    ScanFolder(folder, list.Files, list.Folders, list.Size, StartLink::Refuse, &list.ReadErrors);
  };
}

// Where the external mods come from: paths.xml, the server's lists when the deep analysis
// runs (else null), the extended list. Gives the deep analysis's verdict on the lists.
RDeepAnalysisVerdict CollectExternal(const RWOTInfo& c, const std::string& home, const RPathsXML& pathsXml,
                                     const RWOTUpdate* server, const TExtendedListDocument& extendedList,
                                     RList& external) {
  const TProtectedFolders guard(c.ClientPath, home, c.WinePrefix, ClientMainFiles(c), ClientGameFolders(c));
  TWalkedFolders walked;
  if (pathsXml.Found) CollectPathsXMLMods(pathsXml, external, guard, &walked);
  RExclusions exclusions;
  RDeepAnalysisVerdict verdict;
  if (server != nullptr) verdict = RunDeepAnalysis(c.ClientPath, *server, external, exclusions);
  if (IsUsableExtendedList(extendedList))
    ApplyExtendedList(*extendedList, c.ClientPath, external, exclusions, guard, walked);
  DropRepeatedPaths(external);
  external.Found = external.Files.Total() > 0;
  return verdict;
}

// Copies of the sources, kept by a capped list to collect it again.
struct RExternalSources {
  RWOTInfo Client;
  std::string Home;
  RPathsXML PathsXml;
  std::optional<RWOTUpdate> Server;
  TExtendedListDocument ExtendedList;
};

bool AnyFound(const RMods& mods) {
  for (const RCategory& category : kCategories)
    if (CategoryFound(mods, category)) return true;
  return false;
}

}  // namespace

TModsScaner::TModsScaner() : HomeFolder(HomeDir()) {}

std::int64_t TModsScaner::TotalSize() const {
  std::int64_t total = 0;
  for (const RCategory& category : kCategories)
    if (category.List != nullptr && (Mods.*category.List).Found) total += (Mods.*category.List).Size;
  return total;
}

std::int64_t TModsScaner::SelectedSize(const RSettingsGlobals& selections) const {
  std::int64_t total = 0;
  for (const RCategory& category : kCategories)
    if (category.List != nullptr && (Mods.*category.List).Found && selections.*category.Selection)
      total += (Mods.*category.List).Size;
  return total;
}

RScanOptions ScanOptionsFrom(const RSettingsGlobals& settings, unsigned language) {
  RScanOptions options;
  options.Language = language;
  options.ConnectToGameServer = settings.ConnectToGameServer;
  options.DownloadExtendedList = settings.DownloadExtendedList;
  options.KeepPreferences = settings.KeepPreferences;
  options.KeepXVMTokens = settings.KeepXVMTokens;
  options.SendStatistics = settings.SendStatistics;
  return options;
}

std::string TModsScaner::ServerWarning(unsigned language) const {
  if (Server.ListsMismatch.empty()) return {};
  if (Server.ListsLeftOut > 0)
    return TextWith(sServerListsShort, language,
                    {std::to_string(Server.ListsLeftOut), std::to_string(Server.ListsGameFiles)});
  return TextWith(sServerListsMismatch, language,
                  {TrimBlanks(client_.VersionRaw), TrimBlanks(ExtractVersionTag(Server.ServerVersionXML))});
}

std::uint16_t TModsScaner::Scan(const RWOTInfo& client, const RScanOptions& options) {
  TJobControl job;
  return Scan(client, options, job);
}

std::uint16_t TModsScaner::Scan(const RWOTInfo& client, const RScanOptions& options, TJobControl& job) {
  job_ = &job;
  const struct TUnset {
    TJobControl*& Job;
    ~TUnset() { Job = nullptr; }
  } unset{job_};
  job.Begin(JobPhase::Scanning);
  client_ = client;
  client_.ClientPath = IncludeTrailingSeparator(client_.ClientPath);
  const auto start = std::chrono::steady_clock::now();
  Clear();
  Server = RWOTUpdate{};
  ServerAsked = false;
  if (TreeView != nullptr) *TreeView = TScanTree{};
  const std::uint16_t code = Run(options);
  if (code == scFound && TreeView != nullptr) {
    RSettingsGlobals defaults;
    *TreeView = BuildTree(Mods, client_, TreeSelections != nullptr ? *TreeSelections : defaults, options.Language);
  }
  if (code != scDamaged && options.SendStatistics) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Statistics().SendTiming("Scan WOT", "TimeOfScan", static_cast<std::uint32_t>(elapsed.count()));
  }
  return code;
}

void TModsScaner::ReportFilesFound() const {
  std::int64_t files = 0;
  for (const RCategory& category : kCategories)
    if (category.List != nullptr) files += (Mods.*category.List).Files.Total();
  job_->SetDone(static_cast<std::uint64_t>(files));
  if (AfterCount) AfterCount();
}

std::uint16_t TModsScaner::Run(const RScanOptions& options) {
  const RWOTInfo& c = client_;

  if (!c.HasLauncher && !c.IsLesta && !c.IsWargaming) return scDamaged;
  if (!PresentAsFile(c.VersionXML) || !PresentAsFile(c.PathsXML) || c.ResModsDir.empty() || c.ModsDir.empty())
    return scDamaged;

  if (options.ConnectToGameServer && !c.VersionRaw.empty() && CheckUpdateServer) {
    TJobControl& job = *job_;
    RLoadEvents events;
    events.OnLoadStart = [&job] { job.Begin(JobPhase::Downloading); };
    events.OnLoadProgress = [&job](std::int32_t percent) {
      job.SetTotal(100);
      job.SetDone(static_cast<std::uint64_t>(std::max(percent, 0)));
    };
    events.OnLoadFinish = [&job] { job.Begin(JobPhase::Scanning); };
    Server = CheckUpdateServer(c, events);
    ServerAsked = true;
    if (options.SendStatistics) Statistics().SendEvent("Connect WOT", "Run", Server.Error ? "Error" : "Successfully");
  }

  RPathsXML& xml = Mods.ModifiedPathsXML;
  xml.FileName = c.PathsXML;
  ReadStatus status = ReadStatus::Ok;
  if (std::optional<std::string> text = ReadTextFile(c.PathsXML, kMaxPathsXmlBytes, &status)) {
    xml.Lines = SplitLinesOwned(*text);
  } else {
    xml.Problem = Text(status == ReadStatus::TooLarge ? sPathsXmlTooLarge : sPathsXmlUnreadable, options.Language);
    return scDamaged;
  }
  if (PathsXmlLineCount(xml.Lines) < kMinPathsXmlLines) {
    xml.Problem = Text(sPathsXmlTooFewLines, options.Language);
    return scDamaged;
  }

  RPathsXmlContext context;
  context.ClientPath = c.ClientPath;
  // Server data that failed, or that describe another client, are no reference: judged
  // against another version's paths.xml or lists, the client's own lines and files would
  // count as foreign and be removed.
  if (options.ConnectToGameServer && !Server.Error) {
    MatchServerDataToClient(Server, c, xml.Lines);
    context.Reference = Server.ServerPathsXML;
  }
  context.WinePrefix = c.WinePrefix;
  context.Translate = TranslateWindowsPath;
  context.World = GameWorldOf(c);
  context.Language = options.Language;
  if (!AnalysePathsXML(xml, context)) return scDamaged;

  const std::string resMods = c.ClientPath + "res_mods/";
  if (!FolderExistsFollowing(resMods)) return scDamaged;
  Fill(Mods.ResModsFolder, WholeFolder(resMods));
  Settle(Mods.ResModsFolder, resMods);
  ReportFilesFound();

  const std::string mods = c.ClientPath + "mods/";
  if (!FolderExistsFollowing(mods)) return scDamaged;
  Fill(Mods.ModsFolder, WholeFolder(mods));
  Settle(Mods.ModsFolder, mods);
  ReportFilesFound();

  CollectExternalMods(options);
  ReportFilesFound();

  const std::string updates = c.ClientPath + "Updates/";
  if (FolderExistsFollowing(updates)) {
    Fill(Mods.UpdatesFiles, WholeFolder(updates));
    Settle(Mods.UpdatesFiles, updates);
    ReportFilesFound();
  }

  // The client folder is the user's choice: a link there is followed, links below are not.
  // Its logs and replays come from one walk.
  ScanLogAndReplayFiles(c.ClientPath, Mods.LogFiles, Mods.ReplayFiles, StartLink::Follow);
  if (Mods.LogFiles.Capped())
    Mods.LogFiles.Refill = [client = c.ClientPath](RList& whole) {
      ScanLogFiles(client, whole.Files, whole.Folders, whole.Size, StartLink::Follow, &whole.ReadErrors);
    };
  if (Mods.ReplayFiles.Capped())
    Mods.ReplayFiles.Refill = [client = c.ClientPath](RList& whole) {
      ScanReplayFiles(client, whole.Files, whole.Folders, whole.Size, StartLink::Follow, &whole.ReadErrors);
    };
  Settle(Mods.LogFiles, c.ClientPath);
  ReportFilesFound();
  const std::string screenshots = c.ClientPath + "screenshots/";
  Fill(Mods.ScreenshotFiles, [screenshots](RList& list) {
    ScanImageFiles(screenshots, list.Files, list.Folders, list.Size, StartLink::Refuse, &list.ReadErrors);
  });
  Settle(Mods.ScreenshotFiles, screenshots);
  ReportFilesFound();
  Settle(Mods.ReplayFiles, c.ClientPath);
  ReportFilesFound();

  if (const std::string cache = ExtractFilePath(c.PreferencesXML); !cache.empty() && FolderExistsFollowing(cache)) {
    Fill(Mods.CacheFolder,
         [cache, keepPreferences = options.KeepPreferences, keepTokens = options.KeepXVMTokens](RList& list) {
           ScanCacheFolder(cache, list.Files, list.Folders, list.Size, keepPreferences, keepTokens, &list.ReadErrors);
         });
    Settle(Mods.CacheFolder, cache);
    ReportFilesFound();
  }

  return AnyFound(Mods) ? scFound : scNothingFound;
}

void TModsScaner::CollectExternalMods(const RScanOptions& options) {
  bool deep = options.ConnectToGameServer && !Server.Error && Server.ListsMatchClient;
  TExtendedListDocument extendedList;
  if (options.DownloadExtendedList) extendedList = ChooseExtendedList(ExtendedListSource);
  const RWOTUpdate* server = deep ? &Server : nullptr;
  // Lists that leave out many of the game's own files are not the client's either.
  if (RDeepAnalysisVerdict verdict =
          CollectExternal(client_, HomeFolder, Mods.ModifiedPathsXML, server, extendedList, Mods.ExternalMods);
      !verdict.Proven) {
    deep = false;
    Server.ListsMatchClient = false;
    Server.ListsMismatch = std::move(verdict.Reason);
    Server.ListsLeftOut = verdict.LeftOut;
    Server.ListsGameFiles = verdict.Named + verdict.LeftOut;
  }
  if (!Mods.ExternalMods.Capped()) return;
  auto sources = std::make_shared<const RExternalSources>(
      RExternalSources{client_, HomeFolder, Mods.ModifiedPathsXML,
                       deep ? std::optional<RWOTUpdate>(Server) : std::nullopt, std::move(extendedList)});
  Mods.ExternalMods.Refill = [sources](RList& whole) {
    const RExternalSources& in = *sources;
    CollectExternal(in.Client, in.Home, in.PathsXml, in.Server ? &*in.Server : nullptr, in.ExtendedList, whole);
  };
}

}  // namespace zelvar
