/*
 * Proves a written ZIP in two passes. The first has 7-Zip decompress the entries, split into
 * groups that run side by side, each with its own reader. The second compares the directory with
 * the expected list by path and size. The first failure found ends the check, and Ok is set after
 * both passes succeed, so Sources may be partly filled when Ok is false.
 */
#include "cleanup/BackupCheck.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_map>

#include "cleanup/SevenZipReader.h"

namespace zelvar {

namespace {

// The entries in groups of about equal bytes, the largest first: each group is tested by
// a reader of its own on a thread of its own, as a ZIP entry decompresses on one thread.
std::vector<std::vector<std::uint32_t>> Groups(const std::vector<RZipEntryInfo>& entries, std::size_t count) {
  // With sizes 9, 5, 4 and 3 and two groups, 9 goes to the first, 5 and 4 to the second, and 3 to
  // the first again, as a tie takes the earlier group: 12 bytes against 9. The count must be at
  // least 1, or there is no lightest group to pick.
  std::vector<const RZipEntryInfo*> bySize;
  for (const RZipEntryInfo& e : entries) bySize.push_back(&e);
  std::sort(bySize.begin(), bySize.end(), [](const auto* a, const auto* b) { return a->Size > b->Size; });
  std::vector<std::vector<std::uint32_t>> groups(count);
  std::vector<std::uint64_t> bytes(count, 0);
  for (const RZipEntryInfo* e : bySize) {
    const std::size_t lightest = std::min_element(bytes.begin(), bytes.end()) - bytes.begin();
    groups[lightest].push_back(e->Index);
    bytes[lightest] += e->Size;
  }
  return groups;
}

std::size_t WorkerCount(const std::vector<RZipEntryInfo>& entries, std::uint64_t bytesPerWorker) {
  std::uint64_t bytes = 0;
  for (const RZipEntryInfo& e : entries) bytes += e.Size;
  // Every reader holds the whole directory: archives of very many entries get few.
  const std::size_t byEntries = 1 + 200000 / std::max<std::size_t>(entries.size(), 1);
  // 100 MiB at 32 MiB a worker gives 1 + 3 = 4, while 50,000 entries would allow 1 + 4 = 5, so
  // with eight processors four readers run.
  const std::size_t byBytes = 1 + bytes / std::max<std::uint64_t>(bytesPerWorker, 1);
  // The library may report 0 when it cannot tell the number of processors.
  const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
  return std::max<std::size_t>(1, std::min({processors, std::size_t{8}, byEntries, byBytes}));
}

}  // namespace

RBackupCheck CheckBackupArchive(const std::string& libraryPath, const std::string& archivePath,
                                const std::vector<RExpectedEntry>& expected, TJobControl* job,
                                std::uint64_t bytesPerWorker) {
  RBackupCheck check;
  RZipReadControl control;
  control.Stop = job != nullptr ? &job->StopFlag() : nullptr;
  TZipReader::ROpened opened = TZipReader::Open(libraryPath, archivePath, control);
  if (!opened.Reader) {
    check.Message = opened.Error;
    return check;
  }
  const std::vector<RZipEntryInfo>& entries = opened.Reader->Entries();
  const auto groups = Groups(entries, WorkerCount(entries, bytesPerWorker));
  std::vector<RZipReadResult> tested(groups.size());
  {
    // Each group's reader counts its own bytes; the job shows their sum.
    std::uint64_t bytes = 0;
    for (const RZipEntryInfo& e : entries) bytes += e.Size;
    if (job != nullptr) job->Begin(JobPhase::Checking, bytes);
    std::vector<std::atomic<std::uint64_t>> done(groups.size());
    auto controlOf = [&](std::size_t g) {
      RZipReadControl own = control;
      if (job != nullptr)
        own.Progress = [&, g](std::uint64_t groupDone, std::uint64_t) {
          // The reader reports its group's running total, so the value is stored, not added.
          done[g].store(groupDone, std::memory_order_relaxed);
          std::uint64_t sum = 0;
          for (const auto& d : done) sum += d.load(std::memory_order_relaxed);
          job->SetDone(sum);
        };
      return own;
    };
    // Declared after done and controlOf, which the threads use, so it is destroyed first. The
    // jthreads join there, at the end of this block, and tested is complete before it is read.
    std::vector<std::jthread> workers;
    // Group 0 is left to the calling thread, which reuses the reader already open. Each thread
    // writes its own slot of tested, so no lock is needed.
    for (std::size_t g = 1; g < groups.size(); ++g) {
      workers.emplace_back([&, g] {
        TZipReader::ROpened own = TZipReader::Open(libraryPath, archivePath, control);
        if (own.Reader)
          tested[g] = own.Reader->Test(groups[g], controlOf(g));
        else
          tested[g].Message = own.Error;
      });
    }
    tested[0] = opened.Reader->Test(groups[0], controlOf(0));
  }
  for (const RZipReadResult& t : tested) {
    if (t.Ok) continue;
    check.Canceled = t.Canceled;
    check.Message = t.Canceled ? t.Message : "the archive failed its test: " + t.Message;
    return check;
  }

  std::unordered_map<std::string, const RZipEntryInfo*> byPath;
  // The pointers lead into the first reader's entries, so opened must stay alive. Of two entries
  // with the same path, the first is kept.
  for (const RZipEntryInfo& entry : entries) byPath.emplace(entry.Path, &entry);
  for (const RExpectedEntry& want : expected) {
    const auto found = byPath.find(want.ArchivePath);
    if (found == byPath.end() || found->second->IsFolder) {
      check.Message = "the archive lacks the entry " + want.ArchivePath;
      return check;
    }
    // The data already passed its CRC, so a difference here means that the file was read at
    // another size than it was examined at, say 120 bytes instead of 100.
    if (found->second->Size != want.Size) {
      check.Message = want.Source + " changed while it was archived";
      return check;
    }
    check.Sources.insert(want.Source);
  }
  check.Ok = true;
  return check;
}

}  // namespace zelvar
