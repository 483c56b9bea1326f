#include "scanner/ModsScaner.h"

#include "client/ClientMainFiles.h"
#include "client/PathText.h"
#include "core/Language.h"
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
#include <string_view>
#include <unordered_set>
#include <utility>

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
  if (list.Files.Count() == 0) return;
  list.Found = true;
  list.Folder = folder;
}

// Keeps the first of repeated paths; gives how many went.
template <typename OnDropped>
std::size_t DropRepeats(TFilesList& list, OnDropped onDropped) {
  std::vector<bool> repeated(list.Items.size(), false);
  std::unordered_set<std::string_view> seen;
  std::size_t dropped = 0;
  for (std::size_t i = 0; i < list.Items.size(); ++i) {
    if (seen.insert(list.Items[i]).second) continue;
    repeated[i] = true;
    onDropped(list.Items[i]);
    ++dropped;
  }
  if (dropped == 0) return 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.Items.size(); ++i) {
    if (repeated[i]) continue;
    if (kept != i) list.Items[kept] = std::move(list.Items[i]);
    ++kept;
  }
  list.Items.resize(kept);
  return dropped;
}

// paths.xml, the server's lists and the extended list may name the same file: it is
// counted, sized and deleted once.
void DropRepeatedPaths(RList& list) {
  DropRepeats(list.Files,
              [&list](const std::string& file) { list.Size -= std::max<std::int64_t>(FileSizeOf(file), 0); });
  DropRepeats(list.Folders, [](const std::string&) {});
  list.Size = std::max<std::int64_t>(list.Size, 0);
}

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

RScanOptions ScanOptionsFrom(const RSettingsGlobals& settings) {
  RScanOptions options;
  options.ConnectToGameServer = settings.ConnectToGameServer;
  options.DownloadExtendedList = settings.DownloadExtendedList;
  options.KeepPreferences = settings.KeepPreferences;
  options.KeepXVMTokens = settings.KeepXVMTokens;
  options.SendStatistics = settings.SendStatistics;
  return options;
}

std::string TModsScaner::ServerWarning() const {
  if (Server.ListsMismatch.empty()) return {};
  return TextWith(sServerListsMismatch,
                  {TrimBlanks(client_.VersionRaw), TrimBlanks(ExtractVersionTag(Server.ServerVersionXML))});
}

std::uint16_t TModsScaner::Scan(const RWOTInfo& client, const RScanOptions& options) {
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
    *TreeView = BuildTree(Mods, client_, TreeSelections != nullptr ? *TreeSelections : defaults);
  }
  if (code != scDamaged && options.SendStatistics) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Statistics().SendTiming("Scan WOT", "TimeOfScan", static_cast<std::uint32_t>(elapsed.count()));
  }
  return code;
}

void TModsScaner::ReportFilesFound() const {
  if (!OnFilesFound) return;
  std::int64_t files = 0;
  for (const RCategory& category : kCategories)
    if (category.List != nullptr) files += (Mods.*category.List).Files.Count();
  OnFilesFound(files);
}

std::uint16_t TModsScaner::Run(const RScanOptions& options) {
  const RWOTInfo& c = client_;

  if (!c.HasLauncher && !c.IsLesta && !c.IsWargaming) return scDamaged;
  if (!PresentAsFile(c.VersionXML) || !PresentAsFile(c.PathsXML) || c.ResModsDir.empty() || c.ModsDir.empty())
    return scDamaged;

  if (options.ConnectToGameServer && !c.VersionRaw.empty() && CheckUpdateServer) {
    Server = CheckUpdateServer(c, Events);
    ServerAsked = true;
    if (options.SendStatistics) Statistics().SendEvent("Connect WOT", "Run", Server.Error ? "Error" : "Successfully");
  }

  RPathsXML& xml = Mods.ModifiedPathsXML;
  xml.FileName = c.PathsXML;
  ReadStatus status = ReadStatus::Ok;
  if (std::optional<std::string> text = ReadTextFile(c.PathsXML, kMaxPathsXmlBytes, &status)) {
    xml.Lines = SplitLinesOwned(*text);
  } else {
    xml.Problem = status == ReadStatus::TooLarge ? Tr("paths.xml больше 16 МБ", "paths.xml is larger than 16 MB")
                                                 : Tr("paths.xml не читается", "paths.xml cannot be read");
    return scDamaged;
  }
  if (PathsXmlLineCount(xml.Lines) < kMinPathsXmlLines) {
    xml.Problem = Tr("в paths.xml слишком мало строк", "paths.xml has too few lines");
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
  if (!AnalysePathsXML(xml, context)) return scDamaged;

  const std::string resMods = c.ClientPath + "res_mods/";
  if (!FolderExistsFollowing(resMods)) return scDamaged;
  ScanFolder(resMods, Mods.ResModsFolder.Files, Mods.ResModsFolder.Folders, Mods.ResModsFolder.Size, StartLink::Refuse,
             &Mods.ResModsFolder.ReadErrors);
  Settle(Mods.ResModsFolder, resMods);
  ReportFilesFound();

  const std::string mods = c.ClientPath + "mods/";
  if (!FolderExistsFollowing(mods)) return scDamaged;
  ScanFolder(mods, Mods.ModsFolder.Files, Mods.ModsFolder.Folders, Mods.ModsFolder.Size, StartLink::Refuse,
             &Mods.ModsFolder.ReadErrors);
  Settle(Mods.ModsFolder, mods);
  ReportFilesFound();

  CollectExternalMods(options);
  ReportFilesFound();

  const std::string updates = c.ClientPath + "Updates/";
  if (FolderExistsFollowing(updates)) {
    ScanFolder(updates, Mods.UpdatesFiles.Files, Mods.UpdatesFiles.Folders, Mods.UpdatesFiles.Size, StartLink::Refuse,
               &Mods.UpdatesFiles.ReadErrors);
    Settle(Mods.UpdatesFiles, updates);
    ReportFilesFound();
  }

  // The client folder is the user's choice: a link there is followed, links below are not.
  // Its logs and replays come from one walk.
  ScanLogAndReplayFiles(c.ClientPath, Mods.LogFiles, Mods.ReplayFiles, StartLink::Follow);
  Settle(Mods.LogFiles, c.ClientPath);
  ReportFilesFound();
  const std::string screenshots = c.ClientPath + "screenshots/";
  ScanImageFiles(screenshots, Mods.ScreenshotFiles.Files, Mods.ScreenshotFiles.Folders, Mods.ScreenshotFiles.Size,
                 StartLink::Refuse, &Mods.ScreenshotFiles.ReadErrors);
  Settle(Mods.ScreenshotFiles, screenshots);
  ReportFilesFound();
  Settle(Mods.ReplayFiles, c.ClientPath);
  ReportFilesFound();

  if (const std::string cache = ExtractFilePath(c.PreferencesXML); !cache.empty() && FolderExistsFollowing(cache)) {
    ScanCacheFolder(cache, Mods.CacheFolder.Files, Mods.CacheFolder.Folders, Mods.CacheFolder.Size,
                    options.KeepPreferences, options.KeepXVMTokens, &Mods.CacheFolder.ReadErrors);
    Settle(Mods.CacheFolder, cache);
    ReportFilesFound();
  }

  return AnyFound(Mods) ? scFound : scNothingFound;
}

void TModsScaner::CollectExternalMods(const RScanOptions& options) {
  const RWOTInfo& c = client_;
  RList& external = Mods.ExternalMods;
  const TProtectedFolders guard(c.ClientPath, HomeFolder, c.WinePrefix, ClientMainFiles(c), ClientGameFolders(c));
  TWalkedFolders walked;
  if (Mods.ModifiedPathsXML.Found) CollectPathsXMLMods(Mods.ModifiedPathsXML, external, guard, &walked);

  RExclusions exclusions;
  if (options.ConnectToGameServer && !Server.Error && Server.ListsMatchClient)
    RunDeepAnalysis(c.ClientPath, Server, external, exclusions);
  if (options.DownloadExtendedList) {
    if (const TExtendedListDocument list = ChooseExtendedList(ExtendedListSource); IsUsableExtendedList(list))
      ApplyExtendedList(*list, c.ClientPath, external, exclusions, guard, walked);
  }
  DropRepeatedPaths(external);
  external.Found = external.Files.Count() > 0;
}

}  // namespace zelvar
