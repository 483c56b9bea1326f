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
#include "scanner/Categories.h"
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

// A walk into a list, up to a stop.
using TFill = std::function<void(RList&, TWalkStop)>;

// Fills list; when its cap cut it, keeps fill, without the scan's stop, so that the
// category can be walked again whole.
void Fill(RList& list, TFill fill, TWalkStop stop) {
  fill(list, stop);
  if (list.Capped()) list.Refill = [fill = std::move(fill)](RList& whole) { fill(whole, nullptr); };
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
  // Each dropped repeat takes its size back: a 300-byte file listed twice added 600 and ends at
  // 300. A negative size counts as 0, and the total is held at 0 or above because a file may have
  // changed since it was first measured.
  DropRepeats(list.Files,
              [&list](const std::string& file) { list.Size -= std::max<std::int64_t>(FileSizeOf(file), 0); });
  DropRepeats(list.Folders, [](const std::string&) {});
  list.Size = std::max<std::int64_t>(list.Size, 0);
}

// Every file below folder.
TFill WholeFolder(const std::string& folder) {
  return [folder](RList& list, TWalkStop stop) {
    ScanFolder(folder, list.Files, list.Folders, list.Size, StartLink::Refuse, &list.ReadErrors, stop);
  };
}

// Where the external mods come from: paths.xml, the server's lists when the deep analysis
// runs (else null), the extended list. Gives the deep analysis's verdict on the lists; its
// walks end at stop.
RDeepAnalysisVerdict CollectExternal(const RWOTInfo& c, const std::string& home, const RPathsXML& pathsXml,
                                     const RWOTUpdate* server, const TExtendedListDocument& extendedList,
                                     RList& external, TWalkStop stop = nullptr) {
  const TProtectedFolders guard(c.ClientPath, home, c.WinePrefix, ClientMainFiles(c), ClientGameFolders(c));
  TWalkedFolders walked;
  if (pathsXml.Found) CollectPathsXMLMods(pathsXml, external, guard, &walked, stop);
  RExclusions exclusions;
  RDeepAnalysisVerdict verdict;
  if (server != nullptr) verdict = RunDeepAnalysis(c.ClientPath, *server, external, exclusions, stop);
  if (IsUsableExtendedList(extendedList))
    ApplyExtendedList(*extendedList, c.ClientPath, external, exclusions, guard, walked, stop);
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

// Asks about categories without a file list as well, which the size sums pass over.
bool AnyFound(const RMods& mods) {
  for (const RCategory& category : kCategories)
    if (CategoryFound(mods, category)) return true;
  return false;
}

// One scan of one client, filling its outcome.
class TModsScaner {
 public:
  TModsScaner(const RWOTInfo& client, const RScanInputs& inputs, TJobControl& job, RScanOutcome& outcome)
      : client_(client), inputs_(inputs), job_(job), out_(outcome) {
    client_.ClientPath = IncludeTrailingSeparator(client_.ClientPath);
  }

  std::uint16_t Run(const RScanOptions& options);
  std::string ServerWarning(unsigned language) const;

 private:
  void CollectExternalMods(const RScanOptions& options);
  // Counts the files found so far into the job; false once the job is asked to stop.
  [[nodiscard]] bool ReportFilesFound() const;
  TWalkStop Stop() const { return &job_.StopFlag(); }

  RWOTInfo client_;
  const RScanInputs& inputs_;
  TJobControl& job_;
  RScanOutcome& out_;
};

bool TModsScaner::ReportFilesFound() const {
  std::int64_t files = 0;
  for (const RCategory& category : kCategories)
    if (category.List != nullptr) files += (out_.Mods.*category.List).Files.Total();
  job_.SetDone(static_cast<std::uint64_t>(files));
  if (inputs_.AfterCount) inputs_.AfterCount();
  return !job_.StopRequested();
}

std::uint16_t TModsScaner::Run(const RScanOptions& options) {
  const RWOTInfo& c = client_;

  if (!c.HasLauncher && !c.IsLesta && !c.IsWargaming) return scDamaged;
  if (!PresentAsFile(c.VersionXML) || !PresentAsFile(c.PathsXML) || c.ResModsDir.empty() || c.ModsDir.empty())
    return scDamaged;

  if (options.ConnectToGameServer && !c.VersionRaw.empty() && inputs_.CheckUpdateServer) {
    TJobControl& job = job_;
    RLoadEvents events;
    events.OnLoadStart = [&job] { job.Begin(JobPhase::Downloading); };
    events.OnLoadProgress = [&job](std::int32_t percent) {
      job.SetTotal(100);
      job.SetDone(static_cast<std::uint64_t>(std::max(percent, 0)));
    };
    events.OnLoadFinish = [&job] { job.Begin(JobPhase::Scanning); };
    events.StopRequested = [&job] { return job.StopRequested(); };
    out_.Server = inputs_.CheckUpdateServer(c, events);
    out_.ServerAsked = true;
    if (job_.StopRequested()) return scStopped;
    if (options.SendStatistics)
      Statistics().SendEvent("Connect WOT", "Run", out_.Server.Error ? "Error" : "Successfully");
  }

  RPathsXML& xml = out_.Mods.ModifiedPathsXML;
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
  if (options.ConnectToGameServer && !out_.Server.Error) {
    MatchServerDataToClient(out_.Server, c, xml.Lines);
    context.Reference = out_.Server.ServerPathsXML;
  }
  context.WinePrefix = c.WinePrefix;
  context.Translate = inputs_.TranslateWindowsPath;
  context.World = GameWorldOf(c);
  context.Language = options.Language;
  if (!AnalysePathsXML(xml, context)) return scDamaged;

  const std::string resMods = c.ClientPath + "res_mods/";
  if (!FolderExistsFollowing(resMods)) return scDamaged;
  Fill(out_.Mods.ResModsFolder, WholeFolder(resMods), Stop());
  Settle(out_.Mods.ResModsFolder, resMods);
  if (!ReportFilesFound()) return scStopped;

  const std::string mods = c.ClientPath + "mods/";
  if (!FolderExistsFollowing(mods)) return scDamaged;
  Fill(out_.Mods.ModsFolder, WholeFolder(mods), Stop());
  Settle(out_.Mods.ModsFolder, mods);
  if (!ReportFilesFound()) return scStopped;

  CollectExternalMods(options);
  if (!ReportFilesFound()) return scStopped;

  const std::string updates = c.ClientPath + "Updates/";
  if (FolderExistsFollowing(updates)) {
    Fill(out_.Mods.UpdatesFiles, WholeFolder(updates), Stop());
    Settle(out_.Mods.UpdatesFiles, updates);
    if (!ReportFilesFound()) return scStopped;
  }

  // The client folder is the user's choice: a link there is followed, links below are not.
  // Its logs and replays come from one walk.
  ScanLogAndReplayFiles(c.ClientPath, out_.Mods.LogFiles, out_.Mods.ReplayFiles, StartLink::Follow, Stop());
  if (out_.Mods.LogFiles.Capped())
    out_.Mods.LogFiles.Refill = [client = c.ClientPath](RList& whole) {
      ScanLogFiles(client, whole.Files, whole.Folders, whole.Size, StartLink::Follow, &whole.ReadErrors);
    };
  if (out_.Mods.ReplayFiles.Capped())
    out_.Mods.ReplayFiles.Refill = [client = c.ClientPath](RList& whole) {
      ScanReplayFiles(client, whole.Files, whole.Folders, whole.Size, StartLink::Follow, &whole.ReadErrors);
    };
  Settle(out_.Mods.LogFiles, c.ClientPath);
  if (!ReportFilesFound()) return scStopped;
  const std::string screenshots = c.ClientPath + "screenshots/";
  Fill(
      out_.Mods.ScreenshotFiles,
      [screenshots](RList& list, TWalkStop stop) {
        ScanImageFiles(screenshots, list.Files, list.Folders, list.Size, StartLink::Refuse, &list.ReadErrors, stop);
      },
      Stop());
  Settle(out_.Mods.ScreenshotFiles, screenshots);
  if (!ReportFilesFound()) return scStopped;
  Settle(out_.Mods.ReplayFiles, c.ClientPath);
  if (!ReportFilesFound()) return scStopped;

  if (const std::string cache = ExtractFilePath(c.PreferencesXML); !cache.empty() && FolderExistsFollowing(cache)) {
    Fill(
        out_.Mods.CacheFolder,
        [cache, keepPreferences = options.KeepPreferences, keepTokens = options.KeepXVMTokens](RList& list,
                                                                                               TWalkStop stop) {
          ScanCacheFolder(cache, list.Files, list.Folders, list.Size, keepPreferences, keepTokens, &list.ReadErrors,
                          stop);
        },
        Stop());
    Settle(out_.Mods.CacheFolder, cache);
    if (!ReportFilesFound()) return scStopped;
  }

  return AnyFound(out_.Mods) ? scFound : scNothingFound;
}

void TModsScaner::CollectExternalMods(const RScanOptions& options) {
  bool deep = options.ConnectToGameServer && !out_.Server.Error && out_.Server.ListsMatchClient;
  TExtendedListDocument extendedList;
  if (options.DownloadExtendedList) extendedList = ChooseExtendedList(inputs_.ExtendedListSource, Stop());
  const RWOTUpdate* server = deep ? &out_.Server : nullptr;
  // Lists that leave out many of the game's own files are not the client's either.
  RDeepAnalysisVerdict verdict = CollectExternal(client_, inputs_.HomeFolder, out_.Mods.ModifiedPathsXML, server,
                                                 extendedList, out_.Mods.ExternalMods, Stop());
  // A stopped walk proves nothing against the lists.
  if (job_.StopRequested()) return;
  if (!verdict.Proven) {
    deep = false;
    out_.Server.ListsMatchClient = false;
    out_.Server.ListsMismatch = std::move(verdict.Reason);
    out_.Server.ListsLeftOut = verdict.LeftOut;
    out_.Server.ListsGameFiles = verdict.Named + verdict.LeftOut;
  }
  if (!out_.Mods.ExternalMods.Capped()) return;
  auto sources = std::make_shared<const RExternalSources>(
      RExternalSources{client_, inputs_.HomeFolder, out_.Mods.ModifiedPathsXML,
                       deep ? std::optional<RWOTUpdate>(out_.Server) : std::nullopt, std::move(extendedList)});
  out_.Mods.ExternalMods.Refill = [sources](RList& whole) {
    const RExternalSources& in = *sources;
    CollectExternal(in.Client, in.Home, in.PathsXml, in.Server ? &*in.Server : nullptr, in.ExtendedList, whole);
  };
}

std::string TModsScaner::ServerWarning(unsigned language) const {
  const RWOTUpdate& server = out_.Server;
  if (server.ListsMismatch.empty()) return {};
  if (server.ListsLeftOut > 0)
    return TextWith(sServerListsShort, language,
                    {std::to_string(server.ListsLeftOut), std::to_string(server.ListsGameFiles)});
  return TextWith(sServerListsMismatch, language,
                  {TrimBlanks(client_.VersionRaw), TrimBlanks(ExtractVersionTag(server.ServerVersionXML))});
}

}  // namespace

std::int64_t TotalSize(const RMods& mods) {
  std::int64_t total = 0;
  for (const RCategory& category : kCategories)
    if (category.List != nullptr && (mods.*category.List).Found) total += (mods.*category.List).Size;
  return total;
}

std::int64_t SelectedSize(const RMods& mods, const RSettingsGlobals& selections) {
  std::int64_t total = 0;
  for (const RCategory& category : kCategories)
    if (category.List != nullptr && (mods.*category.List).Found && selections.*category.Selection)
      total += (mods.*category.List).Size;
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

RScanOutcome ScanClient(const RWOTInfo& client, const RScanOptions& options, const RScanInputs& inputs) {
  TJobControl job;
  return ScanClient(client, options, inputs, job);
}

RScanOutcome ScanClient(const RWOTInfo& client, const RScanOptions& options, const RScanInputs& inputs,
                        TJobControl& job) {
  job.Begin(JobPhase::Scanning);
  const auto start = std::chrono::steady_clock::now();
  RScanOutcome outcome;
  // The lists take the cap of this moment.
  outcome.Mods.Clear();
  TModsScaner scaner(client, inputs, job, outcome);
  outcome.Code = scaner.Run(options);
  if (outcome.Code == scStopped) return outcome;
  outcome.ServerWarning = scaner.ServerWarning(options.Language);
  if (outcome.Code != scDamaged && options.SendStatistics) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Statistics().SendTiming("Scan WOT", "TimeOfScan", static_cast<std::uint32_t>(elapsed.count()));
  }
  return outcome;
}

}  // namespace zelvar
