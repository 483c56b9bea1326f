#include "cleanup/BackupRestore.h"

#include "cleanup/BackupItems.h"
#include "cleanup/BackupManifest.h"
#include "cleanup/BackupPaths.h"
#include "cleanup/SevenZipReader.h"
#include "client/ClientMainFiles.h"
#include "client/GameWorld.h"
#include "client/PathText.h"
#include "client/Preferences.h"
#include "core/TextLines.h"
#include "platform/EntryPlacement.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Processors.h"
#include "platform/Registry.h"
#include "platform/WinePrefix.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace zelvar {
namespace {

// Each text must equal what CacheArchiveFolder returns, because ByLayout compares the two. Each
// also has exactly two components, which ByLayout skips when it joins the rest.
constexpr const char* kCacheFolders[] = {"Wargaming.net/WorldOfTanks/", "Lesta/MirTankov/"};
// The manifest and version.xml are small; an archive that claims more is not trusted.
constexpr std::uint64_t kMaxSmallEntry = 64u << 20;

// Gathers one entry in the caller's string, which must outlive the sink. A failed entry leaves the
// string empty, so half a text is never parsed.
class TMemorySink final : public IZipEntrySink {
 public:
  explicit TMemorySink(std::string& out) : out_(out) {}
  bool Write(const char* data, std::size_t size) override {
    out_.append(data, size);
    return true;
  }
  void Finish(const std::string& error) override {
    if (!error.empty()) out_.clear();
  }

 private:
  std::string& out_;
};

// Links and folders are passed over, so a link that bears the wanted name is not taken for the
// file. The pointer leads into the reader's own list and is good only while the reader lives.
const RZipEntryInfo* FindEntry(const TZipReader& reader, const std::string& name) {
  for (const RZipEntryInfo& entry : reader.Entries())
    if (entry.Path == name && !entry.IsFolder && !entry.IsLink) return &entry;
  return nullptr;
}

std::optional<std::string> ReadSmallEntry(TZipReader& reader, const RZipEntryInfo& entry) {
  // The size the archive claims is checked before any data is unpacked into memory.
  if (entry.Size > kMaxSmallEntry) return std::nullopt;
  std::string text;
  const RZipReadResult read =
      reader.Extract({entry.Index}, [&](const RZipEntryInfo&) { return std::make_unique<TMemorySink>(text); });
  if (!read.Ok) return std::nullopt;
  return text;
}

// Blanks are trimmed here just as Plan trims the client's VersionRaw, so that the two can be
// compared as plain text.
std::string VersionTextOf(std::string_view versionXml) {
  return std::string(TrimBlanks(Between(versionXml, "<version>", "<")));
}

// A missing key and a value that is no string both give empty text, which the callers take as not
// known.
std::string JsonText(const nlohmann::ordered_json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The parts of an archive name, or none when it could leave the folder it names.
std::optional<std::vector<std::string>> SafeParts(const std::string& name) {
  // A backslash is a character of the name (the system refuses it where it cannot be one).
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return std::nullopt;
  std::vector<std::string> parts;
  std::string_view rest = name;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return parts;
}

// Joins the parts from the given one on: {"Disk C", "Mods", "a.swf"} from 1 gives "Mods/a.swf". It
// gives empty text when no part is left.
std::string Joined(const std::vector<std::string>& parts, std::size_t from) {
  std::string text;
  for (std::size_t i = from; i < parts.size(); ++i) text += (text.empty() ? "" : "/") + parts[i];
  return text;
}

std::vector<std::string> Split(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    const auto slash = path.find('/');
    parts.emplace_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// An absolute path of this system with no empty, "." or ".." component.
bool IsPlainAbsolute(const std::string& path) {
  if (!IsAbsolutePath(path)) return false;
  const std::vector<std::string> parts = Split(path.starts_with("//") ? path.substr(2) : path);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The leading '/' of a Linux path gives one empty part in front.
    if (i == 0 && parts[i].empty() && path.front() == '/' && !path.starts_with("//")) continue;
    if (parts[i].empty() || parts[i] == "." || parts[i] == "..") return false;
  }
  return true;
}

// The components below the reached root, spelt as the target names them: the world
// compares paths in a folded form on Windows, and a restored name keeps its letters.
TPlacePath SpeltAsWritten(const std::string& target, const RWorldReach& reach) {
  const std::vector<std::string> parts = Split(target);
  const std::size_t count = reach.Components.size();
  if (parts.size() < count) return reach.Components;
  TPlacePath tail(parts.end() - static_cast<std::ptrdiff_t>(count), parts.end());
  return ComparablePathForm(Joined(tail, 0)) == ComparablePathForm(Joined(reach.Components, 0)) ? tail
                                                                                                : reach.Components;
}

// The folders of the archive's own layout ("WorldOfTanks", "Disk C", "Wargaming.net"...):
// they hold entries and are no place of their own.
bool IsLayoutFolder(std::string name) {
  while (!name.empty() && name.back() == '/') name.pop_back();
  // The slashes at the end were taken off above, so "WorldOfTanks" and "WorldOfTanks/" are treated
  // alike.
  if (name + "/" == kClientArchiveFolder) return true;
  if (name.size() == 6 && name.starts_with("Disk ")) return true;
  // The test runs from the name to the constant, so the parent "Wargaming.net" counts as well as
  // the full cache folder, but nothing below the cache folder does.
  for (const std::string folder : kCacheFolders)
    if (folder.starts_with(name + "/")) return true;
  return false;
}

// Where the entries go: the chosen client, its cache folder, its prefix.
class TRestoreMap {
 public:
  TRestoreMap(const RWOTInfo& client, const RBackupManifest* manifest)
      : client_(client), cache_(GameCacheFolderOf(client.PreferencesXML, client.IsLesta, client.WinePrefix)) {
    if (manifest != nullptr) {
      fromClient_ = IncludeTrailingSeparator(JsonText(manifest->Client, "ClientPath"));
      if (const std::string prefs = JsonText(manifest->Client, "PreferencesXML"); !prefs.empty())
        fromCache_ = ExtractFilePath(prefs);
      if (const std::string prefix = JsonText(manifest->Client, "WinePrefix"); !prefix.empty())
        fromPrefix_ = IncludeTrailingSeparator(prefix);
      for (const RManifestEntry& entry : manifest->Entries) byEntry_[entry.Entry].push_back(&entry);
    }
    if (!client.WinePrefix.empty()) registry_ = PrefixRegistry(client.WinePrefix);
  }

  const std::string& CacheFolder() const { return cache_; }
  // The description of the archive's entry of that name; the nth of that name when
  // several share it (names that differ only in bytes that are no UTF-8 read back alike),
  // both lists being in the order the backup wrote them.
  const RManifestEntry* Described(const std::string& entry, std::size_t nth) const {
    const auto it = byEntry_.find(entry);
    return it == byEntry_.end() || nth >= it->second.size() ? nullptr : it->second[nth];
  }

  // A path the description names, re-rooted to the chosen client; empty with reason when
  // it is no plain absolute path.
  std::string Rerooted(const std::string& path, std::string& reason) const { return FromManifest(path, reason); }

  // The native target of an entry; empty with reason when it has none here.
  std::string TargetOf(const RZipEntryInfo& entry, const RManifestEntry* described, std::string& reason) const {
    if (described != nullptr) return FromManifest(described->Path, reason);
    std::string name = entry.Path;
    if (entry.IsFolder && name.ends_with('/')) name.pop_back();
    const std::optional<std::vector<std::string>> parts = SafeParts(name);
    if (!parts) {
      reason = "the entry's name leaves its folder";
      return {};
    }
    return ByLayout(name, *parts, reason);
  }

 private:
  std::string FromManifest(const std::string& path, std::string& reason) const {
    if (!IsPlainAbsolute(path)) {
      reason = "the backup's description names no plain absolute path for it";
      return {};
    }
    // Made from another client folder, prefix or machine: the same place below the chosen
    // client, its cache folder, its prefix.
    if (fromClient_.size() > 1 && path.starts_with(fromClient_))
      return client_.ClientPath + path.substr(fromClient_.size());
    if (!fromCache_.empty() && !cache_.empty() && path.starts_with(fromCache_))
      return cache_ + path.substr(fromCache_.size());
    if (fromPrefix_.size() > 1 && !client_.WinePrefix.empty() && path.starts_with(fromPrefix_))
      return IncludeTrailingSeparator(client_.WinePrefix) + path.substr(fromPrefix_.size());
    return path;
  }

  std::string ByLayout(const std::string& name, const std::vector<std::string>& parts, std::string& reason) const {
    // "WorldOfTanks/mods/a.wotmod" becomes "mods/a.wotmod" below the client folder.
    if (name.starts_with(kClientArchiveFolder) && parts.size() > 1) return client_.ClientPath + Joined(parts, 1);
    for (const char* folder : kCacheFolders) {
      // With fewer than three parts the name is the cache folder itself or its parent, and there
      // is nothing to place in it.
      if (!name.starts_with(folder) || parts.size() < 3) continue;
      if (cache_.empty()) {
        reason = "the game's cache folder of this client is not known";
        return {};
      }
      // The cache of the other publisher goes beside this client's, in the same roaming folder.
      const std::string roaming = ParentFolder(ParentFolder(cache_));
      // With the cache in "/r/Wargaming.net/WorldOfTanks/", an entry under "Lesta/MirTankov/" goes
      // to "/r/Lesta/MirTankov/", while one of the same publisher goes to the cache folder as the
      // client has it.
      const std::string home = CacheArchiveFolder(cache_) == folder ? cache_ : roaming + folder;
      return home + Joined(parts, 2);
    }
    if (parts.size() > 1 && parts[0].size() == 6 && parts[0].starts_with("Disk ") &&
        std::isalpha(static_cast<unsigned char>(parts[0][5]))) {
      // Reverses the naming of external files: "Disk D/Mods/a.swf" is looked up as
      // "D:\Mods/a.swf". No registry and no such drive both end in empty text and the same reason.
      const std::string native =
          registry_ ? registry_->ToNativePath(std::string(1, parts[0][5]) + ":\\" + Joined(parts, 1)) : std::string();
      if (native.empty()) reason = std::string("no drive ") + parts[0][5] + ": of this client's prefix holds it";
      return native;
    }
    reason = "not a place a Zelvar backup puts files";
    return {};
  }

  const RWOTInfo& client_;
  std::string cache_;
  std::string fromClient_;
  std::string fromCache_;
  std::string fromPrefix_;
  std::unordered_map<std::string, std::vector<const RManifestEntry*>> byEntry_;
  PRegistry registry_;
};

// One entry with everything needed to write it.
struct RPlannedEntry {
  const RZipEntryInfo* Info = nullptr;
  RRestoreItem Item;
  TPlaceRoot* Root = nullptr;
  TPlacePath Place;
  std::uint32_t Mode = 0;
  std::optional<std::int64_t> ModifiedNs;
  std::string LinkTarget;
  std::unique_ptr<TPlacedFile> File;  // written and tested, waiting to be put in place
  bool Done = false;                  // put in place
  bool DiskFull = false;              // refused because the disk was full
};

// Takes an entry's bytes for the test alone, counting them.
class TTestSink : public IZipEntrySink {
 public:
  explicit TTestSink(std::atomic<std::uint64_t>& done) : done_(done) {}
  bool Write(const char*, std::size_t size) override {
    done_.fetch_add(size, std::memory_order_relaxed);
    return true;
  }
  void Finish(const std::string&) override {}

 private:
  std::atomic<std::uint64_t>& done_;
};

class TRestoreRun {
 public:
  TRestoreRun(const RRestoreRequest& request, TJobControl& job) : request_(request), job_(job) {}

  RRestoreResult Run() {
    RZipReadControl control;
    control.Stop = &stop_;
    job_.Begin(JobPhase::Reading);
    TZipReader::ROpened opened = TZipReader::Open(request_.LibraryPath, request_.ArchivePath, control);
    if (!opened.Reader) return Unreadable(opened.Error);
    reader_ = std::move(opened.Reader);
    if (!ReadDescription()) return std::move(result_);
    if (!result_.HasManifest && !HoldsMainFiles()) return Unreadable("the archive is no Zelvar backup");

    ReadArchiveVersion();
    // A stop while judging, or a request to judge alone, ends here with nothing written.
    if (!Plan() || request_.JudgeOnly) {
      for (RPlannedEntry& e : entries_)
        if (Wanted(e) && result_.Stopped) Fail(e, "stopped before it was restored");
      result_.ArchiveOk = true;
      Summarise();
      return std::move(result_);
    }
    // The archive is inflated once: its entries are tested while the wanted ones are
    // written to their temporary files, and nothing is put in place before all passed.
    job_.Begin(JobPhase::Restoring);
    const bool tested = ReadEveryEntry(!request_.DryRun);
    if (!tested) return std::move(result_);
    if (request_.AfterReading) request_.AfterReading();
    result_.ArchiveOk = true;
    if (!request_.DryRun) {
      job_.Begin(JobPhase::Placing);
      PutInPlace();
    }
    UndoMoves();
    Summarise();
    return std::move(result_);
  }

 private:
  void Progress(std::uint64_t done, std::uint64_t total) const {
    job_.SetTotal(total);
    job_.SetDone(done);
  }

  void MarkUnreadable(const std::string& error) {
    result_.ArchiveOk = false;
    result_.Error = error;
  }
  RRestoreResult Unreadable(const std::string& error) {
    MarkUnreadable(error);
    return std::move(result_);
  }

  bool ReadDescription() {
    const RZipEntryInfo* entry = FindEntry(*reader_, kBackupManifestName);
    if (entry == nullptr) return true;
    const std::optional<std::string> text = ReadSmallEntry(*reader_, *entry);
    std::string error = "the backup's description cannot be read";
    if (text) manifest_ = ParseBackupManifest(*text, error);
    if (!manifest_) {
      MarkUnreadable(error);
      return false;
    }
    result_.HasManifest = true;
    result_.ManifestClientPath = JsonText(manifest_->Client, "ClientPath");
    return true;
  }

  bool HoldsMainFiles() const {
    for (const char* name : {"paths.xml", "version.xml", "WorldOfTanks.exe"})
      if (FindEntry(*reader_, std::string(kClientArchiveFolder) + name) != nullptr) return true;
    return false;
  }

  // When the file is absent or unreadable the version stays empty, and Plan then refuses every
  // main file.
  void ReadArchiveVersion() {
    if (const RZipEntryInfo* entry = FindEntry(*reader_, std::string(kClientArchiveFolder) + "version.xml"))
      if (const auto text = ReadSmallEntry(*reader_, *entry)) archiveVersion_ = VersionTextOf(*text);
  }

  TPlaceRoot& RootAt(const std::string& path) {
    auto& root = roots_[path];
    if (!root) root = std::make_unique<TPlaceRoot>(path);
    return *root;
  }

  // Where the world reaches a target, its folder judged once for all the entries in it
  // (the judgement resolves the folder's links, a call to the system per component).
  using TReaches = std::unordered_map<std::string, std::optional<RWorldReach>>;
  static std::optional<RWorldReach> ReachOf(const TGameWorld& world, const std::string& target, TReaches& reaches) {
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos || slash == 0) return world.ReachOf(target);
    const std::string folder = target.substr(0, slash);
    auto found = reaches.find(folder);
    if (found == reaches.end()) found = reaches.emplace(folder, world.ReachOf(folder)).first;
    // Right below a root the name itself is judged (a drive's own users/ and windows/).
    if (!found->second || found->second->Components.empty()) return world.ReachOf(target);
    RWorldReach reach = *found->second;
    reach.Components.push_back(target.substr(slash + 1));
    return reach;
  }

  // Judges every entry, telling each as it is judged; false when a stop came first.
  bool Plan() {
    map_ = std::make_unique<TRestoreMap>(request_.Client, manifest_ ? &*manifest_ : nullptr);
    const TRestoreMap& map = *map_;
    std::vector<std::string> roots = {request_.Client.ClientPath};
    if (!map.CacheFolder().empty()) {
      roots.push_back(map.CacheFolder());
      // Lesta's and Wargaming's caches share the roaming folder.
      const std::string roaming = ParentFolder(ParentFolder(map.CacheFolder()));
      for (const char* folder : kCacheFolders) roots.push_back(roaming + folder);
    }
    world_ = TGameWorld(roots, DrivesInsidePrefix(request_.Client.WinePrefix));
    const TGameWorld& world = world_;
    std::set<std::string> mainFiles;
    for (const std::string& file : ClientMainFiles(request_.Client)) mainFiles.insert(LexicallyNormal(file));
    const std::string pathsXml = LexicallyNormal(request_.Client.PathsXML);
    const std::string clientVersion = std::string(TrimBlanks(request_.Client.VersionRaw));
    std::unordered_map<std::string, std::size_t> seen;  // entries of each name so far
    TReaches reaches;
    std::set<std::pair<TPlaceRoot*, TPlacePath>> swept;

    const std::vector<RZipEntryInfo>& infos = reader_->Entries();
    entries_.reserve(infos.size());
    const auto judge = [&](const RZipEntryInfo& info, RPlannedEntry& planned) {
      RRestoreItem& item = planned.Item;
      item.Entry = info.Path;
      item.Size = info.Size;
      item.IsLink = info.IsLink;
      const RManifestEntry* described = map.Described(info.Path, seen[info.Path]++);
      const std::string target = map.TargetOf(info, described, item.Reason);
      if (target.empty()) return;
      const std::optional<RWorldReach> reach = ReachOf(world, target, reaches);
      if (!reach || reach->Components.empty()) {
        item.Path = target;
        item.Reason = "outside the client's folder, its cache and its prefix's drive_c";
        return;
      }
      planned.Root = &RootAt(reach->Root);
      planned.Place = SpeltAsWritten(target, *reach);
      item.Path = reach->Root + "/" + Joined(planned.Place, 0);
      // Shown as written where it differs only in the letters' case the world folds.
      if (item.Path != target && ComparablePathForm(item.Path) == ComparablePathForm(target)) item.Path = target;
      planned.Mode = described != nullptr && described->Mode != 0 ? described->Mode : info.Mode;
      if (described != nullptr && described->HasTime)
        planned.ModifiedNs = described->ModifiedNs;
      else if (info.HasTime)
        planned.ModifiedNs = info.ModifiedNs;
      planned.LinkTarget = described != nullptr && described->IsLink ? described->Link : info.LinkTarget;
      if (info.IsLink && described != nullptr && !described->IsLink) planned.LinkTarget = info.LinkTarget;

      // What a killed run left in the folders this backup fills goes first.
      if (!request_.DryRun && !request_.JudgeOnly) {
        TPlacePath folder(planned.Place.begin(), planned.Place.end() - 1);
        if (swept.emplace(planned.Root, folder).second) planned.Root->SweepStaleTemporaries(folder);
      }

      const std::string normal = ComparablePathForm(item.Path);  // plain already
      const bool mainFile = mainFiles.contains(normal);
      if (mainFile && (archiveVersion_.empty() || archiveVersion_ != clientVersion)) {
        item.Reason = archiveVersion_.empty()
                          ? "the archive does not say its client's version"
                          : "the archive is of client version " + archiveVersion_ + ", this client is " + clientVersion;
        return;
      }
      Judge(planned, mainFile && normal == pathsXml);
    };
    // So many entries between two looks at the stop and the progress.
    constexpr std::size_t kStride = 512;
    bool stopped = false;
    for (std::size_t i = 0; i < infos.size(); ++i) {
      if (i % kStride == 0 && !stopped) {
        Progress(i, infos.size());
        stopped = StopAsked();
      }
      const RZipEntryInfo& info = infos[i];
      if (info.Path == kBackupManifestName || (info.IsFolder && IsLayoutFolder(info.Path))) continue;
      RPlannedEntry& planned = entries_.emplace_back();
      planned.Info = &info;
      if (stopped) {
        // Not judged: named as left by the stop.
        planned.Item.Entry = info.Path;
        planned.Item.Size = info.Size;
        planned.Item.IsLink = info.IsLink;
        Fail(planned, "stopped before it was restored");
        continue;
      }
      judge(info, planned);
      if (request_.Judged) request_.Judged(planned.Item);
    }
    Progress(infos.size(), infos.size());
    return !stopped;
  }

  // Compares the entry with what is at its place now.
  void Judge(RPlannedEntry& planned, bool repairedByCleanup) {
    RRestoreItem& item = planned.Item;
    const RZipEntryInfo& info = *planned.Info;
    const RPlacedState here = planned.Root->Inspect(planned.Place);
    if (!here.Error.empty()) {
      item.Reason = here.Error;
      return;
    }
    if (info.IsFolder) {
      if (here.Kind == EPlacedKind::Missing || here.Kind == EPlacedKind::Folder) {
        item.Action = here.Kind == EPlacedKind::Missing ? ERestoreAction::Write : ERestoreAction::Identical;
      } else {
        item.Reason = "something else is in the folder's place";
      }
      return;
    }
    switch (here.Kind) {
      case EPlacedKind::Missing: item.Action = ERestoreAction::Write; return;
      case EPlacedKind::Folder:
      case EPlacedKind::Other: item.Reason = "a folder or special file is in its place"; return;
      case EPlacedKind::Link:
        if (info.IsLink && here.LinkTarget == planned.LinkTarget) {
          item.Action = ERestoreAction::Identical;
          return;
        }
        break;
      case EPlacedKind::File:
        if (!info.IsLink && here.Size == info.Size) {
          const std::optional<std::uint32_t> crc = planned.Root->Checksum(planned.Place);
          if (crc && info.HasCrc && *crc == info.Crc) {
            item.Action = ERestoreAction::Identical;
            return;
          }
        }
        break;
    }
    // paths.xml is what a cleanup repairs: its backup of the same version is the undo.
    item.Action = request_.Overwrite || repairedByCleanup ? ERestoreAction::Replace : ERestoreAction::Conflict;
  }

  static bool Wanted(const RPlannedEntry& e) {
    return e.Item.Action == ERestoreAction::Write || e.Item.Action == ERestoreAction::Replace;
  }
  static bool WantedFile(const RPlannedEntry& e) { return Wanted(e) && !e.Info->IsFolder && !e.Info->IsLink; }

  bool StopAsked() {
    if (!result_.Stopped && job_.StopRequested()) result_.Stopped = true;
    return result_.Stopped;
  }

  static void Fail(RPlannedEntry& e, const std::string& reason, bool diskFull = false) {
    e.Item.Action = ERestoreAction::Refused;
    e.Item.Reason = reason;
    e.DiskFull = diskFull;
    e.File.reset();
  }
  static void Fail(RPlannedEntry& e, const RPlaceError& error) {
    Fail(e, error.Text.empty() ? "it could not be written" : error.Text, error.DiskFull);
  }

  // Writes one entry to its temporary file. A write that fails (a full disk) ends this
  // entry alone: its temporary file goes at once, and its remaining bytes are still
  // tested, so the other entries go on.
  class TTemporarySink final : public TTestSink {
   public:
    TTemporarySink(RPlannedEntry& entry, std::unique_ptr<TPlacedFile> file, std::atomic<std::uint64_t>& done,
                   std::atomic<std::uint64_t>& written)
        : TTestSink(done), entry_(entry), file_(std::move(file)), written_(written) {}
    bool Write(const char* data, std::size_t size) override {
      TTestSink::Write(data, size);
      if (!file_) return true;
      RPlaceError error;
      if (!file_->Write(data, size, error)) {
        Fail(entry_, error);
        file_.reset();
        return true;
      }
      bytes_ += size;
      return true;
    }
    void Finish(const std::string& error) override {
      // A failed check is the archive's fault: the run as a whole refuses it.
      if (!error.empty() || !file_) return;
      // Permission bits only: an archive never makes a set-user-id or set-group-id file.
      const std::uint32_t mode = entry_.Mode & 0777 ? entry_.Mode & 0777 : 0644;
      RPlaceError failure;
      if (!file_->Finish(mode, entry_.ModifiedNs, failure)) {
        Fail(entry_, failure);
        return;
      }
      written_ += bytes_;
      entry_.File = std::move(file_);
    }

   private:
    RPlannedEntry& entry_;
    std::unique_ptr<TPlacedFile> file_;
    std::atomic<std::uint64_t>& written_;
    std::uint64_t bytes_ = 0;
  };

  // Runs of neighbouring entries (which share folders and are read from one stretch of
  // the archive) of about the same weight: a file's bytes and a share for its own calls.
  std::vector<std::vector<std::uint32_t>> Batches(unsigned threads) const {
    constexpr std::uint64_t kPerEntry = 16 << 10;
    std::uint64_t total = 0;
    for (const RZipEntryInfo& info : reader_->Entries())
      if (!info.IsFolder) total += info.Size + kPerEntry;
    const std::uint64_t share = std::max<std::uint64_t>(total / (threads * 8ull), 1);
    std::vector<std::vector<std::uint32_t>> batches(1);
    std::uint64_t weight = 0;
    for (const RZipEntryInfo& info : reader_->Entries()) {
      if (info.IsFolder) continue;
      if (weight >= share) {
        batches.emplace_back();
        weight = 0;
      }
      batches.back().push_back(info.Index);
      weight += info.Size + kPerEntry;
    }
    return batches;
  }

  // As many threads as this process may use cores, up to eight, each with its own reader; a
  // small archive is read on one.
  unsigned ThreadCount() const {
    std::uint64_t bytes = 0;
    for (const RZipEntryInfo& info : reader_->Entries()) bytes += info.Size;
    if (reader_->Entries().size() < 64 && bytes < (16u << 20)) return 1;
    return std::clamp(UsableProcessors(), 1u, 8u);
  }

  bool Refuse(const RZipReadResult& read) {
    for (RPlannedEntry& e : entries_) e.File.reset();
    for (auto& [path, root] : roots_) root->RemoveMadeFolders();
    if (read.Canceled && stopSeen_) {
      // Stopped before anything was put in place: the archive itself is fine.
      result_.Stopped = true;
      for (RPlannedEntry& e : entries_)
        if (Wanted(e)) Fail(e, "stopped before it was restored");
      result_.ArchiveOk = true;
      Summarise();
      return false;
    }
    MarkUnreadable("the archive fails its test: " + read.Message);
    return false;
  }

  void AskStop() {
    if (!stop_ && job_.StopRequested()) {
      stopSeen_ = true;
      stop_ = true;
    }
  }

  // Runs work(0..threads-1) on as many threads while this thread alone asks the caller's
  // stop (which sets stop_) and calls tick, every few hundredths of a second.
  void RunOnThreads(unsigned threads, const std::function<void(unsigned)>& work, const std::function<void()>& tick) {
    AskStop();
    std::atomic<unsigned> running{threads};
    std::mutex lock;
    std::condition_variable finished;
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
      pool.emplace_back([&, i] {
        work(i);
        if (--running == 0) {
          std::lock_guard<std::mutex> guard(lock);
          finished.notify_all();
        }
      });
    {
      std::unique_lock<std::mutex> guard(lock);
      while (!finished.wait_for(guard, std::chrono::milliseconds(40), [&] { return running == 0; })) {
        AskStop();
        if (tick) tick();
      }
    }
    for (std::thread& thread : pool) thread.join();
  }

  // Every entry is inflated once, on several threads: the wanted files into their
  // temporary files (write), all the others only for their test. The caller's stop and
  // progress are asked on this thread alone.
  bool ReadEveryEntry(bool write) {
    std::unordered_map<std::uint32_t, RPlannedEntry*> byIndex;
    if (write)
      for (RPlannedEntry& e : entries_)
        if (WantedFile(e)) byIndex.emplace(e.Info->Index, &e);
    std::uint64_t total = 0;
    for (const RZipEntryInfo& info : reader_->Entries()) total += info.Size;
    std::atomic<std::uint64_t> done{0}, written{0};
    const TZipSinkOpener open = [&](const RZipEntryInfo& info) -> std::unique_ptr<IZipEntrySink> {
      const auto it = byIndex.find(info.Index);
      if (it == byIndex.end()) return std::make_unique<TTestSink>(done);
      RPlannedEntry& e = *it->second;
      RPlaceError error;
      std::unique_ptr<TPlacedFile> file = e.Root->Begin(e.Place, error);
      if (!file) {
        Fail(e, error);
        return std::make_unique<TTestSink>(done);
      }
      return std::make_unique<TTemporarySink>(e, std::move(file), done, written);
    };

    const std::vector<std::vector<std::uint32_t>> batches = Batches(ThreadCount());
    const unsigned threads = std::min<unsigned>(ThreadCount(), static_cast<unsigned>(batches.size()));
    // Each further thread opens its own reader, at once with the others.
    std::vector<std::unique_ptr<TZipReader>> readers(threads);
    readers.front() = std::move(reader_);
    std::atomic<std::size_t> next{0};
    std::vector<RZipReadResult> failures(readers.size());
    RunOnThreads(
        threads,
        [&](unsigned worker) {
          RZipReadControl control;
          control.Stop = &stop_;
          if (!readers[worker]) {
            std::string error;
            readers[worker] = readers.front()->Another(error);
            if (!readers[worker]) return;  // the others take its share
          }
          for (std::size_t batch; (batch = next++) < batches.size();) {
            RZipReadResult read = readers[worker]->Extract(batches[batch], open, control);
            if (!read.Ok) {
              failures[worker] = std::move(read);
              stop_ = true;  // the others need not go on
              break;
            }
          }
        },
        [&] { Progress(done, total); });
    reader_ = std::move(readers.front());

    // A failed check outweighs a stop it caused.
    const RZipReadResult* failed = nullptr;
    for (const RZipReadResult& read : failures)
      if (!read.Message.empty() && (failed == nullptr || (failed->Canceled && !read.Canceled))) failed = &read;
    if (failed != nullptr) return Refuse(*failed);
    Progress(total, total);
    result_.BytesWritten = written;
    return true;
  }

  // Renames one written file into place, unless a stop came first.
  void PlaceFile(RPlannedEntry& e) {
    if (stop_) {
      Fail(e, "stopped before it was restored");
      return;
    }
    if (!e.File) {
      Fail(e, "it was not written");
      return;
    }
    if (RPlaceError error; e.File->Place(e.Item.Action == ERestoreAction::Replace, error))
      e.Done = true;
    else
      Fail(e, error);
    e.File.reset();
  }

  // Folders, then files, then links: a link the archive brings is made only when every
  // file is in place, and no file is ever written through a link.
  void PutInPlace() {
    for (RPlannedEntry& e : entries_) {
      if (!Wanted(e) || !e.Info->IsFolder) continue;
      if (RPlaceError error; e.Root->PlaceFolder(e.Place, error))
        e.Done = true;
      else
        Fail(e, error);
    }
    // The renames on several threads too, each taking runs of neighbouring files.
    std::vector<RPlannedEntry*> files;
    for (RPlannedEntry& e : entries_)
      if (WantedFile(e)) files.push_back(&e);
    constexpr std::size_t kRun = 256;
    std::atomic<std::size_t> next{0}, placed{0};
    const unsigned threads = std::min<unsigned>(ThreadCount(), static_cast<unsigned>((files.size() + kRun - 1) / kRun));
    RunOnThreads(
        std::max(threads, 1u),
        [&](unsigned) {
          for (std::size_t from; (from = next.fetch_add(kRun)) < files.size();) {
            const std::size_t to = std::min(from + kRun, files.size());
            for (std::size_t i = from; i < to; ++i) PlaceFile(*files[i]);
            placed += to - from;
          }
        },
        [&] { Progress(placed, files.size()); });
    Progress(files.size(), files.size());
    if (stopSeen_) {
      result_.Stopped = true;
      // The folders made for files that a stop kept out go too.
      for (auto& [path, root] : roots_) root->RemoveMadeFolders();
    }
    for (RPlannedEntry& e : entries_) {
      if (!Wanted(e) || !e.Info->IsLink) continue;
      if (StopAsked()) {
        Fail(e, "stopped before it was restored");
        continue;
      }
      if (RPlaceError error;
          e.Root->PlaceLink(e.Place, e.LinkTarget, e.ModifiedNs, e.Item.Action == ERestoreAction::Replace, error))
        e.Done = true;
      else
        Fail(e, error);
    }
  }

  // What the backup's mods action moved goes away again where its file came back (or was
  // there still) and the moved one is still that file; the folders the action made go
  // when they are empty. A moved file that changed since stays, as a conflict.
  void UndoMoves() {
    if (!manifest_ || (manifest_->Moves.empty() && manifest_->MadeFolders.empty())) return;
    std::unordered_map<std::string, RPlannedEntry*> byPath;
    for (RPlannedEntry& e : entries_)
      if (!e.Item.Path.empty() && !e.Info->IsFolder) byPath[ComparablePathForm(e.Item.Path)] = &e;
    TReaches reaches;
    for (const RManifestMove& move : manifest_->Moves) {
      std::string reason;
      const std::string from = map_->Rerooted(move.From, reason);
      const std::string to = map_->Rerooted(move.To, reason);
      const auto found = from.empty() || to.empty() ? byPath.end() : byPath.find(ComparablePathForm(from));
      if (found == byPath.end()) continue;
      const RPlannedEntry& e = *found->second;
      const bool back = e.Item.Action == ERestoreAction::Identical || (Wanted(e) && (request_.DryRun || e.Done));
      if (!back) continue;
      const std::optional<RWorldReach> reach = ReachOf(world_, to, reaches);
      if (!reach || reach->Components.empty()) continue;
      TPlaceRoot& root = RootAt(reach->Root);
      const RPlacedState here = root.Inspect(reach->Components);
      if (here.Kind == EPlacedKind::Missing && here.Error.empty()) continue;
      if (!Moved(e, root, reach->Components, here)) {
        result_.Conflicts.push_back(to);
        continue;
      }
      if (RPlaceError error; !request_.DryRun && !root.RemoveFile(reach->Components, error)) {
        result_.Skipped.push_back({to, error.Text});
        continue;
      }
      result_.Undone.push_back(to);
    }
    if (request_.DryRun) return;
    std::vector<std::string> folders;
    for (const std::string& folder : manifest_->MadeFolders) {
      std::string reason;
      if (std::string path = map_->Rerooted(WithoutTrailingSeparators(folder), reason); !path.empty())
        folders.push_back(std::move(path));
    }
    // Deepest first.
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const std::string& folder : folders)
      if (const std::optional<RWorldReach> reach = world_.ReachOf(folder); reach && !reach->Components.empty())
        RootAt(reach->Root).RemoveFolderIfEmpty(reach->Components);
  }

  // The entry at the place is the file (or link) the entry holds.
  static bool Moved(const RPlannedEntry& e, TPlaceRoot& root, const TPlacePath& place, const RPlacedState& here) {
    const RZipEntryInfo& info = *e.Info;
    if (here.Kind == EPlacedKind::Link) return info.IsLink && here.LinkTarget == e.LinkTarget;
    if (here.Kind != EPlacedKind::File || info.IsLink || here.Size != info.Size) return false;
    const std::optional<std::uint32_t> crc = root.Checksum(place);
    return crc && info.HasCrc && *crc == info.Crc;
  }

  void Summarise() {
    for (RPlannedEntry& e : entries_) {
      RRestoreItem& item = e.Item;
      if (Wanted(e)) {
        // A dry run tells what would come back; a real one only what is in place.
        if (!e.Info->IsFolder && (request_.DryRun || e.Done)) result_.Restored.push_back(item.Path);
      } else if (item.Action == ERestoreAction::Conflict) {
        result_.Conflicts.push_back(item.Path);
      } else if (item.Action == ERestoreAction::Refused) {
        result_.Skipped.push_back({item.Path.empty() ? item.Entry : item.Path, item.Reason});
        if (e.DiskFull) ++result_.DiskFullEntries;
      }
      result_.Items.push_back(std::move(item));
    }
  }

  const RRestoreRequest& request_;
  TJobControl& job_;
  RRestoreResult result_;
  std::unique_ptr<TZipReader> reader_;
  std::optional<RBackupManifest> manifest_;
  std::string archiveVersion_;
  std::unique_ptr<TRestoreMap> map_;
  TGameWorld world_;
  std::map<std::string, std::unique_ptr<TPlaceRoot>> roots_;
  std::vector<RPlannedEntry> entries_;
  std::atomic<bool> stop_{false};
  bool stopSeen_ = false;
};
}  // namespace

// Reads only the description and does not test the archive. Every failure, from a library that
// does not open to a missing field, gives the same empty text.
std::string BackupClientPath(const std::string& libraryPath, const std::string& archivePath) {
  TZipReader::ROpened opened = TZipReader::Open(libraryPath, archivePath);
  if (!opened.Reader) return {};
  const RZipEntryInfo* entry = FindEntry(*opened.Reader, kBackupManifestName);
  if (entry == nullptr) return {};
  const std::optional<std::string> text = ReadSmallEntry(*opened.Reader, *entry);
  std::string error;
  const std::optional<RBackupManifest> manifest = text ? ParseBackupManifest(*text, error) : std::nullopt;
  return manifest ? JsonText(manifest->Client, "ClientPath") : std::string();
}

RRestoreResult RestoreBackup(const RRestoreRequest& request, TJobControl& job) {
  return TRestoreRun(request, job).Run();
}

}  // namespace zelvar
