/*
 * Turns a scan's findings into a ZIP archive that is tested before it takes its final name.
 * CreateBackupArchive loads the library, collects the items, and then either checks the target
 * folder for a dry run or creates it and writes. During the write, one callback has Describe build
 * the manifest and fill the list of expected entries, and a later one hands that same list to
 * CheckBackupArchive. Both work on locals held by reference, so these must outlive the write call.
 * Failures and exceptions come back as a message in the result.
 */
#include "cleanup/BackupArchive.h"

#include <chrono>
#include <memory>
#include <system_error>
#include <unordered_map>

#include "cleanup/BackupCheck.h"
#include "cleanup/BackupManifest.h"
#include "cleanup/SevenZipArchive.h"
#include "cleanup/SevenZipLibrary.h"
#include "client/ClientRecordJson.h"
#include "client/PathText.h"
#include "core/FolderPath.h"
#include "core/Statistics.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/WinePrefix.h"

namespace zelvar {

namespace {

// The Windows form through the prefix's drives, asked once per folder: external mods come
// in folders of many files. The file itself is not resolved, so a link keeps its own place.
TWindowsPathOf WindowsPathsIn(const std::string& prefix) {
  // Without a prefix the function returned is itself empty, so it must be tested before it is
  // called.
  if (prefix.empty()) return {};
  // Copies of the returned function share this one cache through the pointer. It has no lock, so
  // they must not be called from several threads at once.
  auto folders = std::make_shared<std::unordered_map<std::string, std::string>>();
  return [prefix, folders](const std::string& path) -> std::string {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    const std::string folder = path.substr(0, slash + 1);
    auto found = folders->find(folder);
    if (found == folders->end()) found = folders->emplace(folder, NativeToWindows(prefix, folder)).first;
    // An empty answer is cached as well, so a folder that no drive reaches is not asked about
    // again. Otherwise, for "/p/drive_c/Games/a.txt" with the folder known as "C:\Games", the
    // missing backslash is added and the result is "C:\Games\a.txt".
    if (found->second.empty()) return {};
    std::string windows = found->second;
    if (windows.back() != '\\') windows += '\\';
    return windows + path.substr(slash + 1);
  };
}

// The folder that holds path, absolute and in the program's form; a root ("/", "C:/")
// keeps its separator.
std::string FolderOf(const std::string& path) {
  // "/a/b/c.zip" gives "/a/b". When stripping the separator would leave something that is no
  // longer an absolute path, the unstripped folder is returned instead.
  const std::string folder = ExtractFilePath(WithoutTrailingSeparators(AbsolutePath(path)));
  const std::string bare = WithoutTrailingSeparators(folder);
  return IsAbsolutePath(bare) ? bare : folder;
}

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The description of the items as they were examined for writing, and what the test must
// find of each afterwards.
std::vector<RMemoryItem> Describe(const std::vector<RExaminedItem>& examined, const RWOTInfo& client,
                                  const RBackupControl& control, std::vector<RExpectedEntry>& expected) {
  RBackupManifest manifest;
  manifest.Moves = control.Moves;
  manifest.MadeFolders = control.MadeFolders;
  manifest.Client = ClientRecordToJson(client);
  manifest.CreatedNs = NowNs();
  manifest.Entries.reserve(examined.size());
  expected.reserve(examined.size());
  for (const RExaminedItem& item : examined) {
    // Folders, and records with no item behind them, get neither a manifest entry nor an expected
    // one, so the check does not ask for them.
    if (item.Item == nullptr || item.IsFolder) continue;
    // The last field carries the bytes held for a link; for an ordinary file it stays empty, as
    // the file's content is in the archive itself.
    RManifestEntry entry{item.Item->ArchivePath,
                         item.Item->SourcePath,
                         item.Size,
                         item.HasTime,
                         item.ModifiedNs,
                         item.Mode,
                         item.IsLink,
                         item.IsLink && item.Bytes ? *item.Bytes : std::string()};
    manifest.Entries.push_back(std::move(entry));
    // The size is the one seen when the item was examined for writing, not at the scan, so the
    // check can tell a file that changed in between.
    expected.push_back({item.Item->ArchivePath, item.Item->SourcePath, item.Size});
  }
  // The manifest does not list itself and is not in expected either; its data is still covered,
  // because the check tests all entries of the archive.
  return {RMemoryItem{kBackupManifestName, std::make_shared<const std::string>(BackupManifestText(manifest))}};
}

}  // namespace

RBackupResult CreateBackupArchive(const RMods& mods, const RWOTInfo& client, const TBackupSet& include,
                                  const RBackupControl& control) {
  RBackupResult result;
  try {
    const std::uint32_t level = control.Level;
    if (control.SendStatistics && !control.DryRun)
      Statistics().SendEvent("Backup", "Create", "Zip", static_cast<std::int32_t>(level));

    const std::string& archive = control.Archive;
    if (archive.empty()) {
      result.Message = "no backup file name is set";
      return result;
    }
    // The library first, so that nothing is created on the disk when it is unusable.
    const auto loaded = sevenzip::TSevenZipLibrary::Load(control.LibraryPath);
    if (!loaded.Library) {
      result.Message = loaded.Error;
      return result;
    }

    const TWindowsPathOf windowsPathOf =
        control.WindowsPathOf ? control.WindowsPathOf : WindowsPathsIn(client.WinePrefix);
    RBackupItems items =
        CollectBackupItems(mods, client, include, control.WholeFolders, windowsPathOf, AbsolutePath(archive),
                           control.Folders, control.Files, !control.WithoutMainFiles);
    if (!items.Error.empty()) {
      result.Message = items.Error;
      return result;
    }

    const std::string folder = FolderOf(archive);
    if (control.DryRun) {
      // The nearest folder that exists must be a folder: a file in the way fails the real run.
      std::string existing = folder;
      // Climbs from the wanted folder to the first path that exists. For "/a/b/c" with just "/a"
      // present it goes through "/a/b" and stops at "/a", which must then be a folder.
      while (KindOfPathFollowing(existing) == PathKind::Missing) {
        const std::string above = FolderOf(existing);
        // A root is its own parent here, so without this the loop would never end on a root that
        // is missing.
        if (above == existing) break;
        existing = above;
      }
      if (!existing.empty() && !DirectoryExists(existing)) {
        result.Message = "cannot create the folder " + folder + ": " + existing + " is a file";
        return result;
      }
      result.Ok = true;
      result.ArchivePath = archive;
      result.Entries = items.Items.size() + 1;  // with the description
      // The move empties items.Items, so the count above has to be taken before it.
      result.Items = std::move(items.Items);
      result.LeftOut = std::move(items.LeftOut);
      return result;
    }
    std::error_code ec;
    // The dry run has returned by now; from here on the disk is changed.
    if (!CreateFolders(folder, ec)) {
      result.Message = "cannot create the folder " + folder + ": " + ec.message();
      return result;
    }

    RemoveStaleTemporaryFiles(folder);

    std::vector<RExpectedEntry> expected;
    RBackupCheck check;
    RArchiveOptions options;
    options.Method = level == 0 ? ArchiveMethod::Copy : ArchiveMethod::Deflate64;
    options.Level = level;
    TJobControl* job = control.Job;
    if (job != nullptr) job->Begin(JobPhase::Compressing);
    // The job pointer and the seam are captured by value. The total is set with each report, since
    // the phase was begun without one.
    options.Progress = [job, seam = control.WhileWriting](std::uint64_t done, std::uint64_t total) {
      if (job != nullptr) {
        job->SetTotal(total);
        job->SetDone(done);
      }
      if (seam) seam();
    };
    options.Stop = job != nullptr ? &job->StopFlag() : nullptr;
    options.ReplaceExisting = control.ReplaceExisting;
    options.NextName = control.NextName;
    // Runs once the items have been examined, so the manifest tells the sizes and times that go
    // with this write. It also fills expected, which the test below depends on.
    options.Trailing = [&](const std::vector<RExaminedItem>& examined) {
      return Describe(examined, client, control, expected);
    };
    // Tested before it takes the archive's place: a failed test keeps no archive and leaves
    // an earlier one as it was.
    options.BeforePlacing = [&](const std::string& written) {
      // An empty string reports a passed test. The whole outcome is kept in check, because its
      // sources and its cancel flag are needed after the write.
      check = CheckBackupArchive(control.LibraryPath, written, expected, job);
      return check.Ok ? std::string() : check.Message;
    };
    const RArchiveResult written = WriteZipArchive(control.LibraryPath, archive, items.Items, options);
    // A stop during the test reaches the writer as a mere refusal text, so the check's own flag is
    // looked at too.
    result.Canceled = written.Canceled || check.Canceled;
    result.Message = written.Message;
    if (!written.Ok) return result;
    result.Ok = true;
    result.Tested = true;
    // Taken from the writer and not from control.Archive, because NextName may have given the
    // archive another name.
    result.ArchivePath = written.Path;
    result.Entries = items.Items.size() + 1;
    // Identities run parallel to the items by index. A source the check did not confirm is left
    // out, and one without an identity at its index is entered with an unset one, so it does not
    // pass for unchanged.
    for (std::size_t i = 0; i < items.Items.size(); ++i) {
      const std::string& source = items.Items[i].SourcePath;
      if (check.Sources.count(source) != 0)
        result.ArchivedSources.emplace(source, i < written.Identities.size() ? written.Identities[i] : std::nullopt);
    }
    result.LeftOut = std::move(items.LeftOut);
  } catch (const std::exception& e) {
    // Starts from a blank result, as the exception may come after Ok was set, for instance while
    // the sources were being gathered.
    result = RBackupResult{};
    result.Message = std::string("cannot create the backup: ") + e.what();
  }
  return result;
}

}  // namespace zelvar
