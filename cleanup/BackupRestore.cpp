/*
 * Puts the entries of a backup archive back where they belong in a chosen client. A TRestoreRun
 * opens and tests the archive, reads its description and version, plans every entry, writes the
 * wanted ones and sums up, in that order. TRestoreMap gives each entry a native target while
 * planning, from the description or else from the archive's layout. From then on the steps share
 * the list of RPlannedEntry, whose Action decides what is written and how it is reported; a dry
 * run leaves out only the writing.
 */
#include "cleanup/BackupRestore.h"

#include "cleanup/BackupItems.h"
#include "cleanup/BackupManifest.h"
#include "cleanup/BackupPaths.h"
#include "cleanup/SevenZipReader.h"
#include "client/ClientMainFiles.h"
#include "client/GameWorld.h"
#include "client/PathText.h"
#include "client/Preferences.h"
#include "core/FolderPath.h"
#include "core/TextLines.h"
#include "platform/EntryPlacement.h"
#include "platform/FileRead.h"
#include "platform/Registry.h"
#include "platform/WinePrefix.h"

#include <atomic>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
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
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return std::nullopt;
  std::vector<std::string> parts;
  std::string_view rest = name;
  // "a//b" is refused for its empty part, while one '/' at the end only ends the loop: "a/" gives
  // the single part "a".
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
  // The manifest may be null. Otherwise it must outlive the map, which keeps pointers to its
  // entries.
  TRestoreMap(const RWOTInfo& client, const RBackupManifest* manifest)
      : client_(client), cache_(GameCacheFolderOf(client.PreferencesXML, client.IsLesta, client.WinePrefix)) {
    if (manifest != nullptr) {
      // Without a recorded client path this holds a separator at most, which is why FromManifest
      // asks for more than one character before it compares.
      fromClient_ = IncludeTrailingSeparator(JsonText(manifest->Client, "ClientPath"));
      if (const std::string prefs = JsonText(manifest->Client, "PreferencesXML"); !prefs.empty())
        fromCache_ = ExtractFilePath(prefs);
      // When an entry is described twice, emplace keeps the first description.
      for (const RManifestEntry& entry : manifest->Entries) byEntry_.emplace(entry.Entry, &entry);
    }
    // Without a prefix there is no registry, and then no "Disk" entry finds a target by its name.
    if (!client.WinePrefix.empty()) registry_ = PrefixRegistry(client.WinePrefix);
  }

  const std::string& CacheFolder() const { return cache_; }
  const RManifestEntry* Described(const std::string& entry) const {
    const auto it = byEntry_.find(entry);
    return it == byEntry_.end() ? nullptr : it->second;
  }

  // The native target of an entry; empty with reason when it has none here.
  std::string TargetOf(const RZipEntryInfo& entry, std::string& reason) const {
    // A described entry goes by its recorded path and not by its archive name, so that path gets
    // its own check in FromManifest; the name is split and checked only for the others.
    if (const RManifestEntry* described = Described(entry.Path)) return FromManifest(described->Path, reason);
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
  // Moves a recorded path to the chosen client: with "/games/wot/" recorded and "/opt/wot/"
  // chosen, "/games/wot/mods/a.wotmod" becomes "/opt/wot/mods/a.wotmod". ClientPath must end with
  // its separator, as the rest is simply appended.
  std::string FromManifest(const std::string& path, std::string& reason) const {
    // The path must already be in normal form: "/games/wot/../x" normalises to something else and
    // is refused, so the prefix comparisons below cannot be misled by "..".
    if (path.empty() || path.front() != '/' || LexicallyNormal(path) != WithoutTrailingSeparators(path)) {
      reason = "the backup's description names no plain absolute path for it";
      return {};
    }
    // Made from another client folder (or machine): the same place below the chosen one.
    if (fromClient_.size() > 1 && path.starts_with(fromClient_))
      return client_.ClientPath + path.substr(fromClient_.size());
    if (!fromCache_.empty() && !cache_.empty() && path.starts_with(fromCache_))
      return cache_ + path.substr(fromCache_.size());
    // A path below neither recorded folder stays as it was; Plan still asks whether the restore
    // may reach it.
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
  std::unordered_map<std::string, const RManifestEntry*> byEntry_;
  PRegistry registry_;
};

// One entry with everything needed to write it.
struct RPlannedEntry {
  // Leads into the reader's list, so the reader must live as long as the plan.
  const RZipEntryInfo* Info = nullptr;
  // The early exits of Plan and Judge set only the reason and leave Action at its initial value,
  // so a new exit there must likewise leave no action that Wanted accepts.
  RRestoreItem Item;
  // Root and Place together say where to write; Item.Path is the same place as one text, for
  // comparing and reporting.
  std::string Root;
  TPlacePath Place;
  std::uint32_t Mode = 0;
  std::optional<std::int64_t> ModifiedNs;
  std::string LinkTarget;
};

class TRestoreRun {
 public:
  explicit TRestoreRun(const RRestoreRequest& request) : request_(request) {}

  RRestoreResult Run() {
    RZipReadControl control;
    control.Stop = &stop_;
    TZipReader::ROpened opened = TZipReader::Open(request_.LibraryPath, request_.ArchivePath, control);
    if (!opened.Reader) return Unreadable(opened.Error);
    reader_ = std::move(opened.Reader);
    // All data is tested before anything is planned, so an archive that fails its test changes no
    // file.
    if (const RZipReadResult tested = reader_->Test(control); !tested.Ok)
      return Unreadable("the archive fails its test: " + tested.Message);
    // ReadDescription has already put the error into the result.
    if (!ReadDescription()) return std::move(result_);
    // Without a description, the main files in the layout are what identifies the archive as a
    // backup.
    if (!result_.HasManifest && !HoldsMainFiles()) return Unreadable("the archive is no Zelvar backup");
    result_.ArchiveOk = true;

    // Must come before Plan, which compares this version with the client's for each main file.
    ReadArchiveVersion();
    Plan();
    // In a dry run the planned actions stay as they are, so the summary lists under Restored what
    // would have been written.
    if (!request_.DryRun) Write();
    Summarise();
    // The result is moved out, so a run object serves for one Run.
    return std::move(result_);
  }

 private:
  RRestoreResult Unreadable(const std::string& error) {
    result_.ArchiveOk = false;
    result_.Error = error;
    return std::move(result_);
  }

  // An archive with no description is accepted here and gives true; only one that is present but
  // unreadable or malformed ends the run.
  bool ReadDescription() {
    const RZipEntryInfo* entry = FindEntry(*reader_, kBackupManifestName);
    if (entry == nullptr) return true;
    const std::optional<std::string> text = ReadSmallEntry(*reader_, *entry);
    // This text stands when the entry cannot be read at all; ParseBackupManifest replaces it with
    // its own reason.
    std::string error = "the backup's description cannot be read";
    if (text) manifest_ = ParseBackupManifest(*text, error);
    if (!manifest_) {
      Unreadable(error);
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

  void Plan() {
    const TRestoreMap map(request_.Client, manifest_ ? &*manifest_ : nullptr);
    // Together with the drives inside the prefix, these folders bound what a restore may touch.
    // Any other target is refused below, even when the description names it.
    std::vector<std::string> roots = {request_.Client.ClientPath};
    if (!map.CacheFolder().empty()) {
      roots.push_back(map.CacheFolder());
      // Lesta's and Wargaming's caches share the roaming folder.
      const std::string roaming = ParentFolder(ParentFolder(map.CacheFolder()));
      for (const char* folder : kCacheFolders) roots.push_back(roaming + folder);
    }
    const TGameWorld world(roots, DrivesInsidePrefix(request_.Client.WinePrefix));
    std::set<std::string> mainFiles;
    // Normal form on both sides: item.Path is rebuilt from clean components before it is looked up
    // here, and a different spelling would slip past the version check.
    for (const std::string& file : ClientMainFiles(request_.Client)) mainFiles.insert(LexicallyNormal(file));
    const std::string pathsXml = LexicallyNormal(request_.Client.PathsXML);
    const std::string clientVersion = std::string(TrimBlanks(request_.Client.VersionRaw));

    for (const RZipEntryInfo& info : reader_->Entries()) {
      // The description and the layout folders are left out altogether and do not appear in the
      // result, not even as skipped.
      if (info.Path == kBackupManifestName || (info.IsFolder && IsLayoutFolder(info.Path))) continue;
      RPlannedEntry planned;
      planned.Info = &info;
      RRestoreItem& item = planned.Item;
      item.Entry = info.Path;
      item.Size = info.Size;
      item.IsLink = info.IsLink;
      const RManifestEntry* described = map.Described(info.Path);
      item.Path = map.TargetOf(info, item.Reason);
      if (item.Path.empty()) {
        entries_.push_back(std::move(planned));
        continue;
      }
      const std::optional<RWorldReach> reach = world.ReachOf(item.Path);
      // No components means that the target is a root folder itself, which no entry may replace.
      if (!reach || reach->Components.empty()) {
        item.Path = LexicallyNormal(item.Path);
        item.Reason = "outside the client's folder, its cache and its prefix's drive_c";
        entries_.push_back(std::move(planned));
        continue;
      }
      item.Path = reach->Root + "/" + Joined(reach->Components, 0);
      planned.Root = reach->Root;
      planned.Place = reach->Components;
      // A mode of 0 in the description counts as not recorded, and the archive's own mode is used.
      planned.Mode = described != nullptr && described->Mode != 0 ? described->Mode : info.Mode;
      if (described != nullptr && described->HasTime)
        planned.ModifiedNs = described->ModifiedNs;
      else if (info.HasTime)
        planned.ModifiedNs = info.ModifiedNs;
      // The description goes first because it keeps the exact bytes of a target that is not UTF-8.
      planned.LinkTarget = described != nullptr && described->IsLink ? described->Link : info.LinkTarget;
      if (info.IsLink && described != nullptr && !described->IsLink) planned.LinkTarget = info.LinkTarget;

      const bool mainFile = mainFiles.contains(item.Path);
      // An unknown archive version is refused on its own account: if the client's version were
      // empty too, the two would compare equal and the main files would be written.
      if (mainFile && (archiveVersion_.empty() || archiveVersion_ != clientVersion)) {
        item.Reason = archiveVersion_.empty()
                          ? "the archive does not say its client's version"
                          : "the archive is of client version " + archiveVersion_ + ", this client is " + clientVersion;
        entries_.push_back(std::move(planned));
        continue;
      }
      // Reached for a main file only when the versions match, so paths.xml of another version is
      // never replaced by this exception.
      Judge(planned, mainFile && item.Path == pathsXml);
      entries_.push_back(std::move(planned));
    }
  }

  // Compares the entry with what is at its place now.
  void Judge(RPlannedEntry& planned, bool repairedByCleanup) {
    RRestoreItem& item = planned.Item;
    const RZipEntryInfo& info = *planned.Info;
    const RPlacedState here = InspectPlace(planned.Root, planned.Place);
    if (!here.Error.empty()) {
      item.Reason = here.Error;
      return;
    }
    if (info.IsFolder) {
      if (here.Kind == EPlacedKind::Missing || here.Kind == EPlacedKind::Folder) {
        // A folder that is already there counts as identical; its mode and time are not compared.
        item.Action = here.Kind == EPlacedKind::Missing ? ERestoreAction::Write : ERestoreAction::Identical;
      } else {
        item.Reason = "something else is in the folder's place";
      }
      return;
    }
    switch (here.Kind) {
      case EPlacedKind::Missing: item.Action = ERestoreAction::Write; return;
      case EPlacedKind::Folder:
      // Refused even when Overwrite is set: a folder with its content is never replaced by a file
      // or a link.
      case EPlacedKind::Other: item.Reason = "a folder or special file is in its place"; return;
      case EPlacedKind::Link:
        // A link is compared by its target text alone. A link where the archive has a file, or one
        // with another target, is treated like a file with other content.
        if (info.IsLink && here.LinkTarget == planned.LinkTarget) {
          item.Action = ERestoreAction::Identical;
          return;
        }
        break;
      case EPlacedKind::File:
        // The sizes are compared first, as the checksum has to read the whole file. When either
        // checksum is missing, the file counts as different.
        if (!info.IsLink && here.Size == info.Size) {
          const std::optional<std::uint32_t> crc = ChecksumAtPlace(planned.Root, planned.Place);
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

  // Also asked after the writing: Fail turns an entry to Refused, so those still wanted by then
  // count as restored.
  bool Wanted(const RPlannedEntry& e) const {
    return e.Item.Action == ERestoreAction::Write || e.Item.Action == ERestoreAction::Replace;
  }

  // Once the answer was yes it is kept and the callback is not asked again, so every later entry
  // stops too.
  bool StopAsked() {
    if (!result_.Stopped && request_.StopRequested && request_.StopRequested()) result_.Stopped = true;
    return result_.Stopped;
  }

  void Fail(RPlannedEntry& e, const std::string& reason) {
    e.Item.Action = ERestoreAction::Refused;
    e.Item.Reason = reason;
  }

  // Folders, then files, then links: a link the archive brings is made only when every
  // file is in place, and no file is ever written through a link.
  void Write() {
    // Each root is made once, and only when a wanted entry lies in it.
    std::set<std::string> madeRoots;
    for (RPlannedEntry& e : entries_) {
      if (!Wanted(e) || madeRoots.contains(e.Root)) continue;
      std::error_code ec;
      std::filesystem::create_directories(e.Root, ec);  // a missing cache folder, say
      madeRoots.insert(e.Root);
    }
    for (RPlannedEntry& e : entries_) {
      if (!Wanted(e) || !e.Info->IsFolder) continue;
      if (std::string error; !PlaceFolder(e.Root, e.Place, error)) Fail(e, error);
    }
    WriteFiles();
    for (RPlannedEntry& e : entries_) {
      if (!Wanted(e) || !e.Info->IsLink) continue;
      // Links left over after a stop are each marked as failed, so the summary names them as
      // skipped.
      if (StopAsked()) {
        Fail(e, "stopped before it was restored");
        continue;
      }
      std::string error;
      if (!PlaceLink(e.Root, e.Place, e.LinkTarget, e.ModifiedNs, e.Item.Action == ERestoreAction::Replace, error))
        Fail(e, error);
    }
  }

  // Carries one entry's data into its TPlacedFile. The file is committed only in Finish, and only
  // when the entry arrived without an error. Every other way out leaves a reason on the entry, so
  // that it is not reported as restored.
  class TPlaceSink final : public IZipEntrySink {
   public:
    TPlaceSink(TRestoreRun& run, RPlannedEntry& entry, std::unique_ptr<TPlacedFile> file)
        : run_(run), entry_(entry), file_(std::move(file)) {}
    bool Write(const char* data, std::size_t size) override {
      // The reason is kept in error_ for Error and for the destructor; false tells the reader that
      // the data was not taken.
      if (!file_->Write(data, size, error_)) return false;
      written_ += size;
      return true;
    }
    std::string Error() const override { return error_; }
    void Finish(const std::string& error) override {
      // In the mode below, 33188 is octal 100644 and the mask leaves 0644; a mode without any
      // permission bits also becomes 0644.
      std::string failure = error;
      // Permission bits only: an archive never makes a set-user-id or set-group-id file.
      const std::uint32_t mode = entry_.Mode & 0777 ? entry_.Mode & 0777 : 0644;
      if (failure.empty() &&
          file_->Commit(mode, entry_.ModifiedNs, entry_.Item.Action == ERestoreAction::Replace, failure)) {
        // Counted only after the commit, so data of a failed file does not swell the total.
        run_.result_.BytesWritten += written_;
        done_ = true;
      } else {
        run_.Fail(entry_, failure.empty() ? "it could not be written" : failure);
      }
      // Lets go of the file at once and does not wait for the sink to be destroyed.
      file_.reset();
    }
    // Covers a sink that is dropped without Finish. An entry already refused keeps its more exact
    // reason.
    ~TPlaceSink() override {
      if (!done_ && entry_.Item.Action != ERestoreAction::Refused)
        run_.Fail(entry_, error_.empty() ? "it was not written" : error_);
    }

   private:
    TRestoreRun& run_;
    // Refers to an element of entries_, so that vector must not grow or shrink while files are
    // being written.
    RPlannedEntry& entry_;
    std::unique_ptr<TPlacedFile> file_;
    std::string error_;
    std::uint64_t written_ = 0;
    bool done_ = false;
  };

  void WriteFiles() {
    // Maps the reader's index back to the planned entry, since the reader hands over only its own
    // record.
    std::unordered_map<std::uint32_t, RPlannedEntry*> byIndex;
    std::vector<std::uint32_t> indices;
    std::uint64_t total = 0;
    for (RPlannedEntry& e : entries_) {
      if (!Wanted(e) || e.Info->IsFolder || e.Info->IsLink) continue;
      byIndex.emplace(e.Info->Index, &e);
      indices.push_back(e.Info->Index);
      // The sum of the wanted files is the total given to Progress, in place of the one the reader
      // passes.
      total += e.Info->Size;
    }
    if (indices.empty()) return;
    RZipReadControl control;
    control.Stop = &stop_;
    if (request_.Progress)
      control.Progress = [&](std::uint64_t done, std::uint64_t) { request_.Progress(done, total); };
    reader_->Extract(
        indices,
        [&](const RZipEntryInfo& info) -> std::unique_ptr<IZipEntrySink> {
          const auto it = byIndex.find(info.Index);
          if (it == byIndex.end()) return nullptr;
          RPlannedEntry& e = *it->second;
          // The stop is asked for before each file and not within one, so a file already begun is
          // not cut short by it.
          if (StopAsked()) {
            Fail(e, "stopped before it was restored");
            return nullptr;
          }
          std::string error;
          std::unique_ptr<TPlacedFile> file = TPlacedFile::Begin(e.Root, e.Place, error);
          if (!file) {
            Fail(e, error);
            return nullptr;
          }
          return std::make_unique<TPlaceSink>(*this, e, std::move(file));
        },
        control);
  }

  void Summarise() {
    for (RPlannedEntry& e : entries_) {
      RRestoreItem& item = e.Item;
      if (Wanted(e)) {
        // A restored folder appears only in Items, as does any entry found identical.
        if (!e.Info->IsFolder) result_.Restored.push_back(item.Path);
      } else if (item.Action == ERestoreAction::Conflict) {
        result_.Conflicts.push_back(item.Path);
      } else if (item.Action == ERestoreAction::Refused) {
        result_.Skipped.push_back({item.Path.empty() ? item.Entry : item.Path, item.Reason});
      }
      // Moved last, because the lists above copy the path and the reason from it.
      result_.Items.push_back(std::move(item));
    }
  }

  // Held by reference: the request must outlive the run.
  const RRestoreRequest& request_;
  RRestoreResult result_;
  std::unique_ptr<TZipReader> reader_;
  std::optional<RBackupManifest> manifest_;
  std::string archiveVersion_;
  std::vector<RPlannedEntry> entries_;
  std::atomic<bool> stop_{false};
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

RRestoreResult RestoreBackup(const RRestoreRequest& request) { return TRestoreRun(request).Run(); }

}  // namespace zelvar
