// Reads a ZIP archive through 7-Zip's library: its entries, a test of every entry's data,
// and extraction of chosen entries to sinks that the caller opens, one per entry.
//
// What a reader guarantees:
// - Open gives a reader only for a file that the library opens as a ZIP starting at its
//   first byte, with no error in its headers: another format, a truncated file or a
//   damaged directory gives an error text and no reader.
// - Entries are listed in the archive's order. Path is UTF-8 with '/' between its parts,
//   exactly as stored: it is never cleaned, so it may hold "..", a leading '/' or a drive.
//   A caller that writes files from it must judge it first.
// - A link stored as a link (a Unix mode of type link) has IsLink set and its target text
//   in LinkTarget, read and CRC-checked at Open.
// - Test decompresses every entry and checks its CRC; Ok only when all of them pass, and
//   each entry that fails is named.
// - Extract gives each chosen entry's bytes to its own sink, in order, and then tells the
//   sink once whether the bytes passed the CRC check: a sink must not keep the bytes as
//   good before that call. A link's sink receives the target text.
// - One thread at a time per reader (Another gives one for each further thread); progress
//   may be called from the library's threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelvar {

struct RZipEntryInfo {
  std::uint32_t Index = 0;  // the library's index, for Extract
  std::string Path;
  bool IsFolder = false;
  bool IsLink = false;
  std::string LinkTarget;
  std::uint64_t Size = 0;
  bool HasCrc = false;
  std::uint32_t Crc = 0;
  bool HasTime = false;
  std::int64_t ModifiedNs = 0;   // Unix time in nanoseconds (100-ns steps as stored)
  std::uint32_t Attributes = 0;  // the stored external attributes
  std::uint32_t Mode = 0;        // POSIX type and permission bits; 0 when the archive has none
  std::string Method;            // the library's name of the compression ("Store", "Deflate", ...)
};

struct RZipReadControl {
  // Bytes done of the total, possibly from the library's worker threads.
  std::function<void(std::uint64_t done, std::uint64_t total)> Progress;
  // Set from any thread to cancel.
  const std::atomic<bool>* Stop = nullptr;
  // Open lists the entries without their times (HasTime stays false): the library looks
  // the time zone up again for every DOS time it converts.
  bool WithoutTimes = false;
};

struct RZipReadResult {
  bool Ok = false;
  bool Canceled = false;
  std::string Message;                    // the first failure, naming the entry or the file
  std::vector<std::uint32_t> BadEntries;  // indices whose data failed its check
};

// Where one entry's bytes go.
class IZipEntrySink {
 public:
  virtual ~IZipEntrySink() = default;
  // The next bytes; false stops the whole extraction, with Error() as the reason.
  virtual bool Write(const char* data, std::size_t size) = 0;
  virtual std::string Error() const { return "the destination refused the bytes"; }
  // Once, after the last Write: error is empty when the bytes passed the CRC check.
  virtual void Finish(const std::string& error) = 0;
};

// Opens the sink for an entry about to be extracted; null skips it. Not asked for folders.
using TZipSinkOpener = std::function<std::unique_ptr<IZipEntrySink>(const RZipEntryInfo& entry)>;

class TZipReader {
 public:
  struct ROpened {
    std::unique_ptr<TZipReader> Reader;  // null on failure
    std::string Error;
  };
  // libraryPath names 7-Zip's library.
  static ROpened Open(const std::string& libraryPath, const std::string& archivePath,
                      const RZipReadControl& control = {});

  ~TZipReader();
  TZipReader(const TZipReader&) = delete;
  TZipReader& operator=(const TZipReader&) = delete;

  // A reader of the same archive for another thread, with these entries: one reader is
  // never used by two threads at once. Null with error set when it cannot be opened.
  std::unique_ptr<TZipReader> Another(std::string& error) const;

  const std::vector<RZipEntryInfo>& Entries() const { return entries_; }
  const std::string& ArchivePath() const { return archivePath_; }

  RZipReadResult Test(const RZipReadControl& control = {});
  // Tests only the chosen entries, in any order.
  RZipReadResult Test(std::vector<std::uint32_t> indices, const RZipReadControl& control = {});
  // Indices in any order; each is extracted once.
  RZipReadResult Extract(std::vector<std::uint32_t> indices, const TZipSinkOpener& open,
                         const RZipReadControl& control = {});

 private:
  struct RState;
  explicit TZipReader(std::unique_ptr<RState> state);
  RZipReadResult Run(const std::uint32_t* indices, std::uint32_t count, bool test, const TZipSinkOpener& open,
                     const RZipReadControl& control);
  RZipReadResult RunChosen(std::vector<std::uint32_t> indices, bool test, const TZipSinkOpener& open,
                           const RZipReadControl& control);
  std::string ReadLinkTargets();

  std::unique_ptr<RState> state_;
  std::string archivePath_;
  std::vector<RZipEntryInfo> entries_;
};

}  // namespace zelvar
