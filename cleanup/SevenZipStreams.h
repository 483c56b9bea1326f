// The streams we hand to 7-Zip's library: source files, a link's target text, and the
// archive file. Each reports its failure, with the file's name and the system's reason,
// to a shared TErrorNote, because the library passes on only a bare result code.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cleanup/SevenZipObjects.h"
#include "platform/FileIdentity.h"
#include "platform/FileSystem.h"

namespace zelvar::sevenzip {

// The first failure of one archive operation; streams report from worker threads.
class TErrorNote {
 public:
  void Note(std::string message) noexcept;
  std::string First() const;

 private:
  mutable std::mutex guard_;
  std::string first_;
};

// What each source file was as the library read it, by item index: recorded only when a
// stream read the whole file and the file was, at the end, the one that was opened. A file
// without a record may be torn in the archive: its entry vouches for nothing.
class TReadLedger {
 public:
  explicit TReadLedger(std::size_t items) : read_(items) {}
  void Record(std::uint32_t index, const RFileIdentity& identity) noexcept;
  std::vector<std::optional<RFileIdentity>> Take();

 private:
  std::mutex guard_;
  std::vector<std::optional<RFileIdentity>> read_;
};

// What a stream needs to report and to stop.
struct RStreamContext {
  std::shared_ptr<TErrorNote> Errors;
  const std::atomic<bool>* Stop = nullptr;  // set: reads give kAbort
  std::shared_ptr<TReadLedger> Read;        // where source streams record what they read
  bool StopRequested() const { return Stop != nullptr && Stop->load(std::memory_order_relaxed); }
};

class TFileInStream final : public TComObject<TFileInStream, IInStream7> {
 public:
  static constexpr Guid kInterfaces[] = {IID_IUnknown, IID_ISequentialInStream, IID_IInStream};
  // A new stream (count 1) over the file, or null with the failure noted and its code in
  // *error. A source file (item index of the archive being written) is opened as itself, a
  // link in its place does not open; an archive being read may be reached through links.
  static TFileInStream* Open(const std::string& path, RStreamContext context, HResult* error);
  static TFileInStream* OpenSource(const std::string& path, std::uint32_t index, RStreamContext context,
                                   HResult* error);

  HResult Z7_CALL Read(void* data, std::uint32_t size, std::uint32_t* processed) override;
  HResult Z7_CALL Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) override;

 private:
  friend class TComObject<TFileInStream, IInStream7>;
  static TFileInStream* OpenFile(const std::string& path, std::uint32_t index, RStreamContext context, HResult* error,
                                 TFile::Access access);
  TFileInStream(std::string path, std::uint32_t index, RStreamContext context)
      : path_(std::move(path)), index_(index), context_(std::move(context)) {}
  // Records the file in the ledger when it was read whole and did not change meanwhile.
  ~TFileInStream();

  std::string path_;
  std::uint32_t index_ = 0;
  RStreamContext context_;
  TFile file_;
  RFileIdentity opened_;  // the file as it was opened
  std::uint64_t position_ = 0;
  std::uint64_t readUpTo_ = 0;  // every byte before this one was read
};

// Bytes held in memory: a link's target text, or an entry made in memory. Shared, not
// copied: such an entry may be large.
class TMemoryInStream final : public TComObject<TMemoryInStream, IInStream7> {
 public:
  static constexpr Guid kInterfaces[] = {IID_IUnknown, IID_ISequentialInStream, IID_IInStream};
  explicit TMemoryInStream(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}

  HResult Z7_CALL Read(void* data, std::uint32_t size, std::uint32_t* processed) override;
  HResult Z7_CALL Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) override;

 private:
  friend class TComObject<TMemoryInStream, IInStream7>;
  ~TMemoryInStream() = default;

  std::shared_ptr<const std::string> bytes_;
  std::uint64_t position_ = 0;
};

// The archive file, seekable so that the library fills in each entry's sizes in place
// and can fall back to storing an entry that does not compress.
class TFileOutStream final : public TComObject<TFileOutStream, IOutStream7> {
 public:
  static constexpr Guid kInterfaces[] = {IID_IUnknown, IID_ISequentialOutStream, IID_IOutStream};
  // Creates or truncates path; null with the failure noted.
  static TFileOutStream* Create(const std::string& path, RStreamContext context);

  HResult Z7_CALL Write(const void* data, std::uint32_t size, std::uint32_t* processed) override;
  HResult Z7_CALL Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) override;
  HResult Z7_CALL SetSize(std::uint64_t newSize) override;

  // Closes the file. Every write went to the system as it came, so a full disk has shown
  // there; the caller flushes the file to the disk before it is used.
  bool Finish();

 private:
  friend class TComObject<TFileOutStream, IOutStream7>;
  TFileOutStream(std::string path, RStreamContext context) : path_(std::move(path)), context_(std::move(context)) {}
  ~TFileOutStream() = default;
  HResult Failed(const char* what, const std::error_code& failure) noexcept;

  std::string path_;
  RStreamContext context_;
  TFile file_;
  std::uint64_t position_ = 0;
  std::uint64_t size_ = 0;
};

// The position a Seek asks for, or false for a bad origin or a place before the start.
bool SeekTarget(std::uint64_t current, std::uint64_t size, std::int64_t offset, std::uint32_t origin,
                std::uint64_t* target);

}  // namespace zelvar::sevenzip
