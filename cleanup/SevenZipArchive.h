// Writes a ZIP archive through 7-Zip's library from a list of files and folders.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileIdentity.h"

namespace zelvar {

struct RArchiveItem {
  std::string SourcePath;   // native, absolute
  std::string ArchivePath;  // relative, components separated by '/', no "..", no trailing '/'
  bool IsFolder = false;
};

// An entry whose bytes come from memory: stored as a file of mode 0644 with the time of
// writing.
struct RMemoryItem {
  std::string ArchivePath;
  std::shared_ptr<const std::string> Bytes;
};

// An item as it goes into the archive, read from the disk just before the writing starts.
struct RExaminedItem {
  const RArchiveItem* Item = nullptr;  // null for an item from memory
  bool IsFolder = false;
  bool IsLink = false;                       // stored as a link: its target text is its content
  std::shared_ptr<const std::string> Bytes;  // a link's target text or a memory item's bytes
  std::uint64_t Size = 0;
  std::uint32_t Mode = 0;  // POSIX type and permission bits
  bool HasTime = false;
  std::int64_t ModifiedNs = 0;  // Unix time in nanoseconds
  RFileIdentity Identity;       // of a file or link, as examined
};

enum class ArchiveMethod { Copy, Deflate64 };

struct RArchiveOptions {
  ArchiveMethod Method = ArchiveMethod::Deflate64;
  std::uint32_t Level = 1;    // 0 to 9
  std::uint32_t Threads = 0;  // 0: the library's default, one per processor
  // Bytes done of the total; called from the library's worker threads.
  std::function<void(std::uint64_t done, std::uint64_t total)> Progress;
  // Set from any thread to cancel; the archive file is then left as it was.
  const std::atomic<bool>* Stop = nullptr;
  // Called once every item has been examined, before anything is written: the entries it
  // gives go after the items (a description of what the archive holds).
  std::function<std::vector<RMemoryItem>(const std::vector<RExaminedItem>&)> Trailing;
  // False: a file that appears at archivePath meanwhile is never replaced; the write fails.
  bool ReplaceExisting = true;
  // Called with the complete archive, still under its temporary name, before it takes
  // archivePath's place: a text it gives fails the write, and the temporary file goes.
  std::function<std::string(const std::string& written)> BeforePlacing;
  // Without ReplaceExisting: when a file took the name meanwhile, the name to try next
  // (empty: none); the archive goes there instead (RArchiveResult::Path).
  std::function<std::string(const std::string& taken)> NextName;
};

struct RArchiveResult {
  bool Ok = false;
  bool Canceled = false;
  std::string Message;  // what failed, naming the file or the library's code
  // Per item, in the items' order: the file or link as its entry holds it. Unset for a
  // folder and for a file that changed while it was read: that entry vouches for nothing.
  std::vector<std::optional<RFileIdentity>> Identities;
  std::string Path;  // where the archive went: archivePath, or a name NextName gave
};

// Writes the items, in their order, to archivePath. The archive goes to a temporary file
// beside archivePath, which replaces archivePath only when it is complete: on any failure
// an earlier archive of that name is left untouched and no temporary file remains. The
// folder of archivePath must exist. A symbolic link is stored as a link (its target text
// with the link's mode), never followed. Every source is read through the platform's file
// reader under its exact name. libraryPath names 7-Zip's library.
RArchiveResult WriteZipArchive(const std::string& libraryPath, const std::string& archivePath,
                               const std::vector<RArchiveItem>& items, const RArchiveOptions& options);

}  // namespace zelvar
