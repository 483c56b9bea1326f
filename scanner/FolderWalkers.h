// The folder walkers of a scan. Each appends to lists and a byte count that the caller
// owns; none clears anything. A folder that cannot be opened (missing, unreadable, or a
// symbolic link) yields no files and is itself added to the folders list; one that was
// there but could not be read (or read to its end) is also added to readErrors, when
// given, with the system's reason. An empty path is no folder and adds nothing.
// Every visited folder is added after everything below it; entries come in the order the
// file system returns them. Links are listed as files and never entered. A walk given a
// stop ends between two entries once the stop reads true, its lists then partial.
#pragma once

#include "platform/DirectoryWalker.h"
#include "scanner/OfficialFiles.h"
#include "scanner/ScanResult.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

using SExtensions = std::vector<std::string>;
using StartLink = TDirectoryReader::StartLink;
// A stop that a walk obeys (the scan's job's); null: none.
using TWalkStop = const std::atomic<bool>*;

// Every file below folder, at any depth.
void ScanFolder(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                StartLink start = StartLink::Refuse, TReadErrors* readErrors = nullptr, TWalkStop stop = nullptr);

// Every file below folder but the cache files a cleanup keeps (IsKeptCacheFile): what is
// listed is what a deletion of the cache removes.
void ScanCacheFolder(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                     bool keepPreferences, bool keepXVMTokens, TReadErrors* readErrors = nullptr,
                     TWalkStop stop = nullptr);

// Every file below folder whose extension is not excluded, that is not an official file
// and that excuse (when given) does not excuse; the official check and excuse take the
// path without its first clientPathLength characters.
using TExcuse = std::function<bool(std::string_view relativePath)>;
void ScanFolderExcept(const std::string& folder, std::size_t clientPathLength, TFilesList& files, std::int64_t& size,
                      TFilesList& folders, const SExtensions& excludedExtensions, TOfficialFiles& official,
                      TReadErrors* readErrors = nullptr, const TExcuse& excuse = {}, TWalkStop stop = nullptr);

// The files of one folder that match the mask's name pattern and are not official: no
// recursion, no folders list. The mask is a folder and a pattern ("xvm/*.log").
void ScanMask(const std::string& mask, std::size_t clientPathLength, TFilesList& files, std::int64_t& size,
              TOfficialFiles& official, const std::function<bool(const std::string&)>& skip = {},
              TReadErrors* readErrors = nullptr, TWalkStop stop = nullptr);

// Files with a log, image or replay extension. These walks never enter folders named
// "mods", "res_mods" or "res" (compared case-sensitively), at any depth.
void ScanLogFiles(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                  StartLink start = StartLink::Refuse, TReadErrors* readErrors = nullptr, TWalkStop stop = nullptr);
void ScanImageFiles(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                    StartLink start = StartLink::Refuse, TReadErrors* readErrors = nullptr, TWalkStop stop = nullptr);
void ScanReplayFiles(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                     StartLink start = StartLink::Refuse, TReadErrors* readErrors = nullptr, TWalkStop stop = nullptr);

// The log files and the replay files of one folder in a single walk: logs and replays end up
// exactly as ScanLogFiles and ScanReplayFiles would fill them, each with its own cap and
// its own read errors.
void ScanLogAndReplayFiles(const std::string& folder, RList& logs, RList& replays, StartLink start = StartLink::Refuse,
                           TWalkStop stop = nullptr);

// The threads a walk is split over (a seam for tests and benchmarks); 0, the default, takes
// the processors this process may run on, up to a few. One walks without splitting.
void SetWalkThreads(unsigned threads);

// Called with every folder a walker opens (a seam for tests; empty: nothing is called).
void SetFolderOpenObserver(std::function<void(const std::string&)> observer);

}  // namespace zelvar
