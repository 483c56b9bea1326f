// Writes a ZIP archive through 7-Zip's library from a list of files and folders.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelvar {

struct RArchiveItem {
  std::string SourcePath;   // native, absolute
  std::string ArchivePath;  // relative, components separated by '/', no "..", no trailing '/'
  bool IsFolder = false;
};

enum class ArchiveMethod { Copy, Deflate64 };

struct RArchiveOptions {
  ArchiveMethod Method = ArchiveMethod::Deflate64;
  std::uint32_t Level = 1;  // 0 to 9
  std::uint32_t Threads = 0;  // 0: the library's default, one per processor
  // Bytes done of the total; called from the library's worker threads.
  std::function<void(std::uint64_t done, std::uint64_t total)> Progress;
  // Set from any thread to cancel; the archive file is then left as it was.
  const std::atomic<bool>* Stop = nullptr;
};

struct RArchiveResult {
  bool Ok = false;
  bool Canceled = false;
  std::string Message;  // what failed, naming the file or the library's code
};

// Writes the items, in their order, to archivePath. The archive goes to a temporary file
// beside archivePath, which replaces archivePath only when it is complete: on any failure
// an earlier archive of that name is left untouched and no temporary file remains. The
// folder of archivePath must exist. A symbolic link is stored as a link (its target text
// with the link's mode), never followed. libraryPath names 7-Zip's library.
RArchiveResult WriteZipArchive(const std::string& libraryPath, const std::string& archivePath,
                               const std::vector<RArchiveItem>& items, const RArchiveOptions& options);

}  // namespace zelvar
