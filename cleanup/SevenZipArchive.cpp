/*
 * Writes a ZIP archive through 7-Zip's library. Every source is examined first, then optional
 * entries from memory are added behind them, and the library pulls properties and data for each
 * index through a callback object. The output goes to a temporary file beside the archive, which
 * takes the archive's name only after the library succeeded, the file was finished and the
 * caller's check accepted it. Streams, callback and writer share one context with the stop flag,
 * the first error and a ledger of the files read. On failure or cancel the temporary file is
 * removed.
 */
#include "cleanup/SevenZipArchive.h"

#include <chrono>
#include <system_error>

#include "cleanup/SevenZipLibrary.h"
#include "cleanup/SevenZipStreams.h"
#include "cleanup/SevenZipText.h"
#include "platform/AtomicFile.h"
#include "platform/EntryExamination.h"
#include "platform/FileSystem.h"

namespace zelvar {

using namespace sevenzip;

namespace {

constexpr std::uint32_t kFileType = 0100000, kFolderType = 0040000, kLinkType = 0120000;

// Windows FILETIME: 100-ns ticks since 1601-01-01 UTC.
FileTime ToFileTime(std::int64_t unixNs) {
  // Seconds from 1601 to 1970. One second after the Unix epoch, 1000000000 ns, becomes 10000000 +
  // 116444736000000000 = 116444736010000000 ticks.
  constexpr std::int64_t kEpochDifference = 11644473600LL;
  const std::int64_t ticks = unixNs / 100 + kEpochDifference * 10000000LL;
  const auto value = static_cast<std::uint64_t>(ticks < 0 ? 0 : ticks);
  return FileTime{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
}

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::uint32_t ModeOf(EntryKind kind, std::uint32_t permissions) {
  // Keeps the permission bits with setuid, setgid and sticky; the file type comes from kind alone.
  const std::uint32_t bits = permissions & 07777u;
  if (kind == EntryKind::Folder) return kFolderType | bits;
  if (kind == EntryKind::Link) return kLinkType | bits;
  return kFileType | bits;
}

// The Linux library writes "made by Unix", so unzip takes the mode from the high half:
// without it every file would come back with mode 0000. The low half carries the
// Windows bits (archive, directory, read-only) for Windows tools.
std::uint32_t ZipAttributes(std::uint32_t mode) {
  constexpr std::uint32_t kUnixExtension = 0x8000;
  constexpr std::uint32_t kReadOnly = 0x01, kDirectory = 0x10, kArchive = 0x20;
  std::uint32_t windows = (mode & 0170000u) == kFolderType ? kDirectory : kArchive;
  if ((mode & 0222u) == 0) windows |= kReadOnly;
  // A regular file of mode 0644 has the mode word 0x81A4 and gives 0x81A48020: the mode above, the
  // extension flag and the archive bit below.
  return (mode << 16) | kUnixExtension | windows;
}

// Accepts only relative paths with plain components, so that no entry can name a place outside the
// folder it is unpacked into: "/a", "a/", "a//b" and "a/../b" are all refused.
bool ValidArchivePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part(path.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    // After the last component end is the path's size, so start passes it and the loop ends.
    start = end + 1;
  }
  return true;
}

// Fills out with what the callback needs later and returns an empty string, or returns the reason
// why the item cannot be stored.
std::string Examine(const RArchiveItem& item, RExaminedItem& out) {
  if (!ValidArchivePath(item.ArchivePath)) return "not a usable archive path: \"" + item.ArchivePath + "\"";
  REntryFacts facts;
  std::string reason;
  const EntryStatus status = InspectEntry(item.SourcePath, facts, reason);
  if (status == EntryStatus::Missing) return "cannot read " + item.SourcePath + ": it is gone";
  if (status != EntryStatus::Ok)
    return (facts.Kind == EntryKind::Link ? "cannot read the link " : "cannot read ") + item.SourcePath + ": " + reason;
  // Only a pointer is kept, so the caller's items must stay in place until the archive is written.
  out.Item = &item;
  out.IsFolder = item.IsFolder;
  out.IsLink = facts.Kind == EntryKind::Link;
  // A link passes whichever way the item was listed, because the link itself is stored and not
  // what it leads to.
  if (item.IsFolder != (facts.Kind == EntryKind::Folder) && !out.IsLink)
    return item.SourcePath + (item.IsFolder ? " is not a folder" : " is not a file");
  if (!item.IsFolder && !out.IsLink && facts.Kind != EntryKind::File) return item.SourcePath + " is not a regular file";
  if (out.IsLink && item.IsFolder) out.IsFolder = false;  // stored as the link itself
  out.Mode = ModeOf(facts.Kind, facts.Mode);
  // Kept so that the result can name the state of a link or an empty file, for which no reading
  // may have recorded one.
  out.Identity = facts.Identity;
  out.HasTime = true;
  out.ModifiedNs = facts.Identity.ModifiedNs;
  if (out.IsLink) {
    // The link's text becomes the entry's data, so GetStream serves it from memory and never opens
    // the link's target.
    out.Bytes = std::make_shared<const std::string>(std::move(facts.LinkText));
    out.Size = out.Bytes->size();
  } else if (!out.IsFolder) {
    out.Size = facts.Identity.Size;
  }
  return {};
}

// The entries that follow the items, with the time of writing.
std::string AddTrailing(std::vector<RMemoryItem> trailing, std::vector<RExaminedItem>& items,
                        std::vector<std::string>& paths) {
  const std::int64_t now = NowNs();
  for (RMemoryItem& memory : trailing) {
    if (!ValidArchivePath(memory.ArchivePath)) return "not a usable archive path: \"" + memory.ArchivePath + "\"";
    RExaminedItem item;
    // Never left null: GetStream takes an item without Bytes for a file on the disk and would
    // follow Item, which is null here.
    item.Bytes = memory.Bytes ? std::move(memory.Bytes) : std::make_shared<const std::string>();
    item.Size = item.Bytes->size();
    item.Mode = kFileType | 0644u;
    item.HasTime = true;
    item.ModifiedNs = now;
    items.push_back(std::move(item));
    // Grows in step with items, one path for each entry from memory; ArchivePathOf counts on that
    // order.
    paths.push_back(std::move(memory.ArchivePath));
  }
  return {};
}

// The library's view of the items: it asks here for the properties and the data of each index and
// reports its progress. The library, items, paths and options are held by reference and must
// outlive the callback; returning kAbort is how a requested stop reaches the library.
class TUpdateCallback final : public TComObject<TUpdateCallback, IArchiveUpdateCallback7> {
 public:
  static constexpr Guid kInterfaces[] = {IID_IUnknown, IID_IProgress, IID_IArchiveUpdateCallback};

  TUpdateCallback(const TSevenZipLibrary& library, const std::vector<RExaminedItem>& items,
                  const std::vector<std::string>& memoryPaths, RStreamContext context, const RArchiveOptions& options)
      : library_(library), items_(items), memoryPaths_(memoryPaths), context_(std::move(context)), options_(options) {}

  HResult Z7_CALL SetTotal(std::uint64_t total) override {
    total_.store(total, std::memory_order_relaxed);
    return context_.StopRequested() ? kAbort : kOk;
  }

  HResult Z7_CALL SetCompleted(const std::uint64_t* completed) override {
    if (completed != nullptr && options_.Progress) {
      try {
        options_.Progress(*completed, total_.load(std::memory_order_relaxed));
      } catch (...) {
        // A failing observer must not end the archive.
      }
    }
    // Asked after the observer, who may be the one that stops.
    return context_.StopRequested() ? kAbort : kOk;
  }

  // Each entry is new in both data and properties, and the index of all ones says that it has no
  // counterpart in an older archive.
  HResult Z7_CALL GetUpdateItemInfo(std::uint32_t, std::int32_t* newData, std::int32_t* newProps,
                                    std::uint32_t* indexInArchive) override {
    if (newData != nullptr) *newData = 1;
    if (newProps != nullptr) *newProps = 1;
    if (indexInArchive != nullptr) *indexInArchive = 0xFFFFFFFFu;
    return kOk;
  }

  HResult Z7_CALL GetProperty(std::uint32_t index, PropId propId, PropVariant* value) override {
    if (value == nullptr || index >= items_.size()) return kInvalidArgument;
    const RExaminedItem& item = items_[index];
    *value = PropVariant();
    switch (propId) {
      // Exceptions must not cross into the library, so a failed conversion ends as a null string
      // and an out of memory code. The type is set only after the allocation, so a failure leaves
      // no string type with a null pointer.
      case kpidPath: try { value->bstrVal = library_.AllocString(WideFromUtf8(ArchivePathOf(index)));
        } catch (...) {
          value->bstrVal = nullptr;
        }
        if (value->bstrVal == nullptr) return kOutOfMemory;
        value->vt = VT_BSTR;
        break;
      case kpidIsDir:
        value->vt = VT_BOOL;
        value->boolVal = item.IsFolder ? kVariantTrue : kVariantFalse;
        break;
      case kpidIsAnti:
        value->vt = VT_BOOL;
        value->boolVal = kVariantFalse;
        break;
      case kpidSize:
        value->vt = VT_UI8;  // VT_UI4 is refused
        value->uhVal = item.Size;
        break;
      case kpidAttrib:
        value->vt = VT_UI4;
        value->ulVal = ZipAttributes(item.Mode);
        break;
      case kpidMTime:
        if (item.HasTime) {
          value->vt = VT_FILETIME;
          value->filetime = ToFileTime(item.ModifiedNs);
        }
        break;
      default: break;  // VT_EMPTY: not provided
    }
    return kOk;
  }

  HResult Z7_CALL GetStream(std::uint32_t index, ISequentialInStream7** stream) override {
    if (stream == nullptr || index >= items_.size()) return kInvalidArgument;
    *stream = nullptr;
    if (context_.StopRequested()) return kAbort;
    const RExaminedItem& item = items_[index];
    try {
      // Links and trailing entries have their bytes in memory. Other files are opened only when
      // the library asks for them, so a long list does not hold all of its files open at once.
      if (item.Bytes) {
        *stream = new TMemoryInStream(item.Bytes);
        return kOk;
      }
      HResult error = kFail;
      // The index goes along so that what is read can be recorded under the item it belongs to.
      TFileInStream* file = TFileInStream::OpenSource(item.Item->SourcePath, index, context_, &error);
      if (file == nullptr) return error;
      *stream = file;
      return kOk;
    } catch (...) {
      try {
        context_.Errors->Note("cannot open " + item.Item->SourcePath + ": out of memory");
      } catch (...) {
      }
      return kOutOfMemory;
    }
  }

  HResult Z7_CALL SetOperationResult(std::int32_t) override { return kOk; }

 private:
  friend class TComObject<TUpdateCallback, IArchiveUpdateCallback7>;
  // Private, so that the object cannot be put on the stack or deleted directly; the base, a
  // friend, ends it when its references are gone.
  ~TUpdateCallback() = default;

  // Items from memory come after the examined ones and have no RArchiveItem.
  const std::string& ArchivePathOf(std::uint32_t index) const {
    const RExaminedItem& item = items_[index];
    // With 10 items of which the last 2 came from memory, index 8 gives memoryPaths_[8 - (10 -
    // 2)], the first path.
    return item.Item != nullptr ? item.Item->ArchivePath : memoryPaths_[index - (items_.size() - memoryPaths_.size())];
  }

  const TSevenZipLibrary& library_;
  const std::vector<RExaminedItem>& items_;
  const std::vector<std::string>& memoryPaths_;
  // A copy, but its error note and ledger are shared pointers, so Write sees what is recorded
  // through it.
  RStreamContext context_;
  const RArchiveOptions& options_;
  std::atomic<std::uint64_t> total_{0};
};

// Sets method, level and threads in one call: each call resets what an earlier one set.
Z7_FOREIGN_CALLS HResult SetArchiveProperties(const TSevenZipLibrary& library, IOutArchive7& archive,
                                              const RArchiveOptions& options) {
  TComPtr<ISetProperties7> setter;
  HResult result = archive.QueryInterface(IID_ISetProperties, setter.Out());
  if (result != kOk) return result;
  // Names and values are parallel arrays: each name added below needs its value at the same
  // position.
  std::vector<const wchar_t*> names{L"M", L"X"};
  std::vector<PropVariant> values(2);
  values[0].vt = VT_BSTR;
  values[0].bstrVal = library.AllocString(options.Method == ArchiveMethod::Copy ? L"COPY" : L"DEFLATE64");
  if (values[0].bstrVal == nullptr) return kOutOfMemory;
  values[1].vt = VT_UI4;
  values[1].ulVal = options.Level;
  // With 0 the property is not sent at all, which leaves the number of threads to the library.
  if (options.Threads > 0) {
    names.push_back(L"mt");
    values.emplace_back();
    values.back().vt = VT_UI4;
    values.back().ulVal = options.Threads;
  }
#if defined(_WIN32)
  // The Windows build stores names in the OEM code page when they fit; always UTF-8.
  names.push_back(L"cu");
  values.emplace_back();
  values.back().vt = VT_BOOL;
  values.back().boolVal = kVariantTrue;
#endif
  result = setter->SetProperties(names.data(), values.data(), static_cast<std::uint32_t>(names.size()));
  // The string was allocated here, so it is freed here, whether the properties were accepted or
  // not.
  library.FreeString(values[0].bstrVal);
  return result;
}

// The archive being written; removed unless it became the archive.
struct TTemporaryFile {
  std::string Path;
  bool Keep = false;
  // Runs on every way out, an exception included; an error while removing is ignored, as the
  // result is already decided.
  ~TTemporaryFile() {
    std::error_code ec;
    if (!Keep) RemovePath(Path, ec);
  }
};

RArchiveResult Failure(std::string message) { return RArchiveResult{false, false, std::move(message), {}, {}}; }
RArchiveResult Canceled() { return RArchiveResult{false, true, "writing the archive was canceled", {}, {}}; }

// Runs the library over examined items and puts the finished file in place. The items' order is
// fixed from here on, because callback, ledger and returned identities all go by the same index.
Z7_FOREIGN_CALLS RArchiveResult Write(const TSevenZipLibrary& library, const std::string& archivePath,
                                      const std::vector<RExaminedItem>& items,
                                      const std::vector<std::string>& memoryPaths, const RArchiveOptions& options) {
  TComPtr<IOutArchive7> archive;
  HResult result = library.CreateZipObject(IID_IOutArchive, archive.Out());
  if (result != kOk || !archive) return Failure("the 7-Zip library made no ZIP writer: " + DescribeHResult(result));
  result = SetArchiveProperties(library, *archive.Get(), options);
  if (result != kOk) return Failure("the 7-Zip library refused the method or level: " + DescribeHResult(result));

  RStreamContext context{std::make_shared<TErrorNote>(), options.Stop, std::make_shared<TReadLedger>(items.size())};
  // Declared before the stream and the callback, so it is destroyed after them and the file is no
  // longer held open when it is removed. Being beside the archive, it can take its name by a
  // rename within one folder.
  TTemporaryFile temporary{TemporaryNameBeside(archivePath)};
  TFileOutStream* file = TFileOutStream::Create(temporary.Path, context);
  if (file == nullptr) return Failure(context.Errors->First());
  TComPtr<IOutStream7> output(file);
  TComPtr<IArchiveUpdateCallback7> callback(new TUpdateCallback(library, items, memoryPaths, context, options));
  result = archive->UpdateItems(output.Get(), static_cast<std::uint32_t>(items.size()), callback.Get());
  // The callback and the writer are let go before the file is finished; output still holds the
  // stream, which keeps the plain pointer file valid for Finish.
  callback.Reset();
  archive.Reset();
  const bool closed = file->Finish();
  output.Reset();

  // A stop that arrives once the library has finished is not looked at here: the complete archive
  // is still placed.
  if (result == kOk && closed) {
    // The caller sees the complete file under its temporary name. An objection ends the run here,
    // with an archive of the same name still untouched.
    if (options.BeforePlacing) {
      std::string problem = options.BeforePlacing(temporary.Path);
      if (!problem.empty()) return Failure(std::move(problem));
    }
    // A replaced archive keeps the permission bits its owner gave it.
    const RPathFacts earlier = FactsOfPath(archivePath, LinkRule::Follow);
    std::error_code ec;
    // An error in setting the bits is not taken as a failure of the archive.
    if (earlier.Kind == PathKind::File) SetPermissionBits(temporary.Path, earlier.Mode, ec);
    // On the disk before anything is deleted on the strength of it.
    std::string target = archivePath;
    RWriteResult moved = ReplaceWithFlushed(temporary.Path, target, options.ReplaceExisting);
    // Another run took the fresh name between its choice and now: the next one, never theirs.
    for (int tries = 0; !moved.Ok && !options.ReplaceExisting && options.NextName && tries < 1000 &&
                        KindOfPath(target) != PathKind::Missing;
         ++tries) {
      // Reached only while the wanted name is taken; any other failure ends the loop. Each call
      // gets the name just tried, and an empty answer gives up with the last error.
      target = options.NextName(target);
      if (target.empty()) break;
      moved = ReplaceWithFlushed(temporary.Path, target, false);
    }
    if (!moved.Ok) return Failure(moved.Error);
    // The temporary name now belongs to nothing of this run, so the destructor must leave it
    // alone.
    temporary.Keep = true;
    RArchiveResult written{true, false, {}, context.Read->Take(), target};
    // Regular files keep the identity recorded while they were read. Links and empty files without
    // a record get the one from the examination, while folders and trailing entries have none.
    for (std::size_t i = 0; i < written.Identities.size(); ++i) {
      const RExaminedItem& item = items[i];
      std::optional<RFileIdentity>& identity = written.Identities[i];
      if (item.IsFolder || item.Item == nullptr)
        identity.reset();
      else if (item.IsLink || (item.Size == 0 && !identity))
        identity = item.Identity;  // its text came from memory, or there was nothing to read
    }
    return written;
  }
  // The stop is tested before the noted error, so that a failure met while stopping is still
  // reported as a cancel.
  if (result == kAbort || context.StopRequested()) return Canceled();
  // The first noted error can name the file concerned, which the library's result code cannot; the
  // code is used only when nothing was noted.
  std::string noted = context.Errors->First();
  if (noted.empty()) noted = "the 7-Zip library failed to write " + archivePath + ": " + DescribeHResult(result);
  return Failure(std::move(noted));
}

}  // namespace

RArchiveResult WriteZipArchive(const std::string& libraryPath, const std::string& archivePath,
                               const std::vector<RArchiveItem>& items, const RArchiveOptions& options) {
  try {
    if (options.Level > 9) return Failure("compression level " + std::to_string(options.Level) + " is not 0 to 9");
    TSevenZipLibrary::RLoadResult loaded = TSevenZipLibrary::Load(libraryPath);
    if (!loaded.Library) return Failure(loaded.Error);
    // All items are examined before any output is created, so an unusable path or a missing source
    // ends the run without a temporary file.
    std::vector<RExaminedItem> examined(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (options.Stop != nullptr && options.Stop->load(std::memory_order_relaxed)) return Canceled();
      std::string problem = Examine(items[i], examined[i]);
      if (!problem.empty()) return Failure(std::move(problem));
    }
    std::vector<std::string> memoryPaths;
    if (options.Trailing) {
      // The callback gets the examined items, so its entries can describe what will be stored,
      // such as a list of the files with their sizes.
      std::string problem = AddTrailing(options.Trailing(examined), examined, memoryPaths);
      if (!problem.empty()) return Failure(std::move(problem));
    }
    return Write(*loaded.Library, archivePath, examined, memoryPaths, options);
  } catch (const std::exception& e) {
    return Failure(std::string("cannot write the archive: ") + e.what());
  }
}

}  // namespace zelvar
