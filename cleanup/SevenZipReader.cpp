/*
 * Reads a ZIP archive through the 7-Zip library: lists its entries, then tests them or hands their
 * bytes to sinks the caller opens. Open has RState open the file, reads the properties of every
 * entry into entries_, and last fetches the link targets, which takes an extraction of its own.
 * Test and Extract end in Run, which gives the library a TExtractCallback; for an entry to
 * extract, that callback opens a sink, the library writes to it through a TSinkStream, and the
 * reported result finishes it. Callback and streams share one TErrorNote, from which Run takes its
 * message.
 */
#include "cleanup/SevenZipReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cleanup/SevenZipLibrary.h"
#include "cleanup/SevenZipStreams.h"
#include "cleanup/SevenZipText.h"
#include "platform/FileSystem.h"

namespace zelvar {

using namespace sevenzip;

namespace {

// The type sits in the top bits of a POSIX mode: 0120777 masked with 0170000 leaves 0120000, a
// link.
constexpr std::uint32_t kTypeMask = 0170000, kLinkType = 0120000;
// A link's target is a path; anything longer is no link this reader believes.
constexpr std::size_t kLinkTargetLimit = 4096;

// Result 0 means success and is handled by the caller before it gets here.
std::string OperationError(std::int32_t result) {
  switch (result) {
    case 1: return "unsupported compression method";
    case 2: return "data error";
    case 3: return "CRC error";
    case 4: return "data unavailable";
    case 5: return "unexpected end of data";
    case 6: return "data after the end";
    case 7: return "not an archive";
    case 8: return "headers error";
    case 9: return "encrypted";
    default: return "error " + std::to_string(result);
  }
}

// Joins the texts of all set bits in table order: 0x220 gives "unexpected end, data error". If no
// set bit is in the table, the text is "damaged".
std::string ArchiveFlagsText(std::uint32_t flags) {
  static constexpr struct {
    std::uint32_t Bit;
    const char* Text;
  } kFlags[] = {
      {0x001, "not an archive"},       {0x002, "headers error"},      {0x004, "encrypted headers"},
      {0x008, "the start is missing"}, {0x010, "unconfirmed start"},  {0x020, "unexpected end"},
      {0x040, "data after the end"},   {0x080, "unsupported method"}, {0x100, "unsupported feature"},
      {0x200, "data error"},           {0x400, "CRC error"},
  };
  std::string text;
  for (const auto& f : kFlags)
    if ((flags & f.Bit) != 0) text += (text.empty() ? "" : ", ") + std::string(f.Text);
  return text.empty() ? "damaged" : text;
}

// FILETIME ticks (100 ns since 1601) as Unix nanoseconds, clamped to what fits.
std::int64_t UnixNanoseconds(FileTime time) {
  // The ticks from 1601 to 1970: 11644473600 seconds of 10,000,000 ticks each. So
  // 116444736010000000 ticks become 1000000000 ns, one second after the Unix epoch.
  constexpr std::int64_t kEpochTicks = 116444736000000000LL;
  const std::uint64_t ticks = (static_cast<std::uint64_t>(time.High) << 32) | time.Low;
  // The cap at INT64_MAX keeps the cast from turning a huge tick count negative, and the
  // subtraction then cannot overflow.
  const std::int64_t fromEpoch = static_cast<std::int64_t>(std::min<std::uint64_t>(ticks, INT64_MAX)) - kEpochTicks;
  constexpr std::int64_t kLimit = INT64_MAX / 100;
  // The clamp comes before the multiplication, which would overflow otherwise: tick 0 lies
  // 116444736000000000 ticks before 1970, and 100 times that does not fit 64 bits.
  return std::clamp(fromEpoch, -kLimit, kLimit) * 100;
}

// Its one purpose is to let the caller cancel while the archive is being opened: both calls ignore
// their numbers and answer with the state of the stop flag.
class TOpenCallback final : public TComObject<TOpenCallback, IArchiveOpenCallback7> {
 public:
  static constexpr Guid kInterfaces[] = {IID_IUnknown, IID_IArchiveOpenCallback};
  explicit TOpenCallback(const std::atomic<bool>* stop) : stop_(stop) {}
  HResult Z7_CALL SetTotal(const std::uint64_t*, const std::uint64_t*) override { return Answer(); }
  HResult Z7_CALL SetCompleted(const std::uint64_t*, const std::uint64_t*) override { return Answer(); }

 private:
  // Release in the base deletes the object as this class, so it needs access to the private
  // destructor. Being private, that destructor also keeps such objects off the stack, where
  // reference counting could not manage them.
  friend class TComObject<TOpenCallback, IArchiveOpenCallback7>;
  ~TOpenCallback() = default;
  HResult Answer() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed) ? kAbort : kOk; }
  const std::atomic<bool>* stop_;
};

// One entry's bytes on their way to the caller's sink.
class TSinkStream final : public TComObject<TSinkStream, ISequentialOutStream7> {
 public:
  static constexpr Guid kInterfaces[] = {IID_IUnknown, IID_ISequentialOutStream};
  // The sink and the path are borrowed. The sink belongs to the extract callback, which drops it
  // when the entry ends, so no Write may come after that.
  TSinkStream(IZipEntrySink& sink, const std::string& path, std::shared_ptr<TErrorNote> errors)
      : sink_(sink), path_(path), errors_(std::move(errors)) {}

  // Takes all the bytes or fails. The count is zeroed first, so a failure reports nothing written,
  // and exceptions become a result code because they must not pass through the library's frames.
  HResult Z7_CALL Write(const void* data, std::uint32_t size, std::uint32_t* processed) override {
    if (processed != nullptr) *processed = 0;
    try {
      if (!sink_.Write(static_cast<const char*>(data), size)) {
        errors_->Note("cannot extract " + path_ + ": " + sink_.Error());
        return kFail;
      }
    } catch (const std::exception& e) {
      errors_->Note("cannot extract " + path_ + ": " + e.what());
      return kFail;
    }
    if (processed != nullptr) *processed = size;
    return kOk;
  }

 private:
  friend class TComObject<TSinkStream, ISequentialOutStream7>;
  ~TSinkStream() = default;
  IZipEntrySink& sink_;
  const std::string& path_;
  std::shared_ptr<TErrorNote> errors_;
};

// Follows one entry at a time: GetStream sets current_ and sink_, and SetOperationResult, which is
// given no index, relies on them to know which entry it is about.
class TExtractCallback final : public TComObject<TExtractCallback, IArchiveExtractCallback7> {
 public:
  static constexpr Guid kInterfaces[] = {IID_IUnknown, IID_IProgress, IID_IArchiveExtractCallback};
  TExtractCallback(const std::vector<RZipEntryInfo>& entries, const TZipSinkOpener* open,
                   const RZipReadControl& control, std::shared_ptr<TErrorNote> errors)
      : entries_(entries), open_(open), control_(control), errors_(std::move(errors)) {}

  HResult Z7_CALL SetTotal(std::uint64_t total) override {
    // Atomic because SetCompleted reads it, possibly on another thread; relaxed order is enough
    // for a number that only goes to the progress display.
    total_.store(total, std::memory_order_relaxed);
    return Stopped() ? kAbort : kOk;
  }
  HResult Z7_CALL SetCompleted(const std::uint64_t* completed) override {
    if (completed != nullptr && control_.Progress) {
      try {
        control_.Progress(*completed, total_.load(std::memory_order_relaxed));
      } catch (...) {
        // A failing observer must not end the reading.
      }
    }
    return Stopped() ? kAbort : kOk;
  }

  // Begins an entry. Returning kOk with a null stream tells the library that no bytes are wanted;
  // this happens for folders, in test runs and when the opener gives no sink.
  HResult Z7_CALL GetStream(std::uint32_t index, ISequentialOutStream7** stream, std::int32_t askMode) override {
    if (stream == nullptr || index >= entries_.size()) return kInvalidArgument;
    *stream = nullptr;
    // After a normal result sink_ is already empty and this does nothing. If the previous entry
    // never got a result, its sink is finished with an error here, so it does not pass for
    // complete.
    EndEntry("the extraction stopped");
    current_ = index;
    if (Stopped()) return kAbort;
    const RZipEntryInfo& entry = entries_[index];
    // Mode 0 asks for extraction; testing and skipping have other numbers and need no sink.
    if (askMode != 0 || open_ == nullptr || entry.IsFolder) return kOk;
    try {
      sink_ = (*open_)(entry);
      // The new stream starts with one reference, which passes to the library with the pointer.
      if (sink_) *stream = new TSinkStream(*sink_, entry.Path, errors_);
    } catch (const std::exception& e) {
      errors_->Note("cannot extract " + entry.Path + ": " + e.what());
      sink_.reset();
      return kFail;
    }
    return kOk;
  }

  HResult Z7_CALL PrepareOperation(std::int32_t) override { return kOk; }

  // A damaged entry is recorded and still answered with kOk, so that the library goes on to the
  // next one and Run can report every bad entry it met.
  HResult Z7_CALL SetOperationResult(std::int32_t result) override {
    if (result == 0) {
      EndEntry({});
      return kOk;
    }
    try {
      const std::string why = OperationError(result);
      bad_.push_back(current_);
      errors_->Note(entries_[current_].Path + ": " + why);
      EndEntry(why);
    } catch (...) {
      // A sink left open by an exception here is finished later, by Close.
      return kOutOfMemory;
    }
    return kOk;
  }

  std::vector<std::uint32_t> TakeBad() { return std::move(bad_); }
  // Finishes the sink of an entry that was begun but whose result never came, as after a cancel.
  void Close() { EndEntry("the extraction stopped"); }

 private:
  friend class TComObject<TExtractCallback, IArchiveExtractCallback7>;
  ~TExtractCallback() { Close(); }

  bool Stopped() const { return control_.Stop != nullptr && control_.Stop->load(std::memory_order_relaxed); }
  // Finishes a sink once and lets it go; further calls find none and return. It also runs from the
  // destructor, so nothing may be thrown out of it.
  void EndEntry(const std::string& error) noexcept {
    if (!sink_) return;
    try {
      sink_->Finish(error);
    } catch (...) {
    }
    sink_.reset();
  }

  // The entries, the opener and the control belong to Run or its caller and must outlive this
  // callback.
  const std::vector<RZipEntryInfo>& entries_;
  const TZipSinkOpener* open_;
  const RZipReadControl& control_;
  std::shared_ptr<TErrorNote> errors_;
  std::atomic<std::uint64_t> total_{0};
  std::uint32_t current_ = 0;
  std::unique_ptr<IZipEntrySink> sink_;
  std::vector<std::uint32_t> bad_;
};

// A link's target text, kept in memory.
class TLinkSink final : public IZipEntrySink {
 public:
  explicit TLinkSink(RZipEntryInfo& entry) : entry_(entry) {}
  bool Write(const char* data, std::size_t size) override {
    // The limit holds for the sum of all pieces: with 4000 bytes held, 96 more fit and 97 are
    // refused. The refusal makes TSinkStream note Error() and fail the write.
    if (text_.size() + size > kLinkTargetLimit) return false;
    text_.append(data, size);
    return true;
  }
  std::string Error() const override { return "the link's target is longer than a path"; }
  // The target reaches the entry only when it was read completely; after an error LinkTarget stays
  // as it was.
  void Finish(const std::string& error) override {
    if (error.empty()) entry_.LinkTarget = std::move(text_);
  }

 private:
  RZipEntryInfo& entry_;
  std::string text_;
};

}  // namespace

// The order of the members matters: they are destroyed in reverse, so the archive object is
// released while the library that holds its code is still loaded.
struct TZipReader::RState {
  std::shared_ptr<const TSevenZipLibrary> Library;
  TComPtr<IInArchive7> Archive;

  Z7_FOREIGN_CALLS ~RState() {
    // Ends the reading before the holder gives up its reference.
    if (Archive) Archive->Close();
  }

  // Hands one property of an entry to use, then frees what the library put in it.
  template <class Use>
  Z7_FOREIGN_CALLS void WithProperty(std::uint32_t index, PropId id, Use use) const {
    // The value lives only during the call to use, which must copy what it wants to keep.
    PropVariant value;
    if (Archive->GetProperty(index, id, &value) == kOk) use(value);
    Library->Clear(value);
  }

  Z7_FOREIGN_CALLS std::uint32_t ArchiveFlags(PropId id) const {
    PropVariant value;
    // A property that is missing or of another type counts as 0, no flags set.
    const bool got = Archive->GetArchiveProperty(id, &value) == kOk && value.vt == VT_UI4;
    const std::uint32_t flags = got ? value.ulVal : 0;
    Library->Clear(value);
    return flags;
  }

  // Makes the library's reader and opens the archive with it; the reason when that fails.
  Z7_FOREIGN_CALLS std::string OpenArchive(const std::string& archivePath, const std::atomic<bool>* stop) {
    HResult result = Library->CreateZipObject(IID_IInArchive, Archive.Out());
    if (result != kOk || !Archive) return "the 7-Zip library made no ZIP reader: " + DescribeHResult(result);
    // The file stream notes its errors in this context, so a read failure can be reported with its
    // own reason and not just with the library's code.
    RStreamContext context{std::make_shared<TErrorNote>(), stop, {}};
    HResult openError = kFail;
    TFileInStream* file = TFileInStream::Open(archivePath, context, &openError);
    if (file == nullptr) return context.Errors->First();
    // These holders give up only this function's references on return; the archive object keeps
    // its own on the stream, which it goes on reading during Extract.
    TComPtr<IInStream7> stream(file);
    TComPtr<IArchiveOpenCallback7> callback(new TOpenCallback(stop));
    // Our archives start at their first byte: nothing in front of them is searched.
    const std::uint64_t maxStart = 0;
    result = Archive->Open(stream.Get(), &maxStart, callback.Get());
    if (result == kAbort) return "canceled";
    if (result == kFalse) return "it is not a ZIP archive";
    if (result != kOk) {
      const std::string noted = context.Errors->First();
      return noted.empty() ? DescribeHResult(result) : noted;
    }
    // Open also succeeds on what it could salvage; a backup must be whole.
    if (const std::uint32_t flags = ArchiveFlags(kpidErrorFlags); flags != 0) return ArchiveFlagsText(flags);
    // Warnings refuse the archive just as errors do; errors are looked at first and are the ones
    // named when both are set.
    if (const std::uint32_t flags = ArchiveFlags(kpidWarningFlags); flags != 0) return ArchiveFlagsText(flags);
    return {};
  }

  // Each value is taken only if it has the expected type; otherwise the field keeps its default.
  RZipEntryInfo Entry(std::uint32_t index, bool withTime) const {
    RZipEntryInfo entry;
    entry.Index = index;
    WithProperty(index, kpidPath, [&](const PropVariant& v) {
      if (v.vt == VT_BSTR && v.bstrVal != nullptr) entry.Path = Utf8FromWide(v.bstrVal);
    });
#if defined(_WIN32)
    // The Windows library answers with '\' between the parts; the entry names are
    // '/'-separated everywhere. Elsewhere a backslash is a character of the name.
    std::replace(entry.Path.begin(), entry.Path.end(), '\\', '/');
#endif
    WithProperty(index, kpidIsDir,
                 [&](const PropVariant& v) { entry.IsFolder = v.vt == VT_BOOL && v.boolVal != kVariantFalse; });
    WithProperty(index, kpidSize, [&](const PropVariant& v) {
      if (v.vt == VT_UI8) entry.Size = v.uhVal;
    });
    WithProperty(index, kpidCrc, [&](const PropVariant& v) {
      // 0 is a valid CRC, the one of empty data, so HasCrc and not the value tells whether there
      // is one.
      if (v.vt == VT_UI4) entry.HasCrc = true, entry.Crc = v.ulVal;
    });
    if (withTime)
      WithProperty(index, kpidMTime, [&](const PropVariant& v) {
        if (v.vt == VT_FILETIME) entry.HasTime = true, entry.ModifiedNs = UnixNanoseconds(v.filetime);
      });
    WithProperty(index, kpidMethod, [&](const PropVariant& v) {
      if (v.vt == VT_BSTR && v.bstrVal != nullptr) entry.Method = Utf8FromWide(v.bstrVal);
    });
    WithProperty(index, kpidAttrib, [&](const PropVariant& v) {
      if (v.vt == VT_UI4) entry.Attributes = v.ulVal;
    });
    // The mode given directly comes first, the attributes serve only when it is 0. Attributes of
    // 0x81A48000, for example, have the 0x8000 bit set and give 0x81A4, which is 0100644: a
    // regular file.
    WithProperty(index, kpidPosixAttrib, [&](const PropVariant& v) {
      if (v.vt == VT_UI4) entry.Mode = v.ulVal;
    });
    // Unix-made entries carry the mode in the high half of the attributes.
    if (entry.Mode == 0 && (entry.Attributes & 0x8000u) != 0) entry.Mode = entry.Attributes >> 16;
    // Must follow the fallback above, since the mode may come from there. A folder is never taken
    // for a link.
    entry.IsLink = !entry.IsFolder && (entry.Mode & kTypeMask) == kLinkType;
    return entry;
  }
};

TZipReader::TZipReader(std::unique_ptr<RState> state) : state_(std::move(state)) {}
// Defined here because destroying state_ needs the complete RState, which the header cannot see.
TZipReader::~TZipReader() = default;

// Each step needs the one before: the path is checked, the library loaded, the archive opened, the
// entries listed, and then the link targets read. Any failure gives a null reader and a message.
Z7_FOREIGN_CALLS TZipReader::ROpened TZipReader::Open(const std::string& libraryPath, const std::string& archivePath,
                                                      const RZipReadControl& control) {
  const auto failed = [&](const std::string& why) {
    return ROpened{nullptr, "cannot read the archive " + archivePath + ": " + why};
  };
  try {
    // Links are followed, so a link that leads to an archive file is accepted; what counts is the
    // kind of its target.
    const RPathFacts facts = FactsOfPath(archivePath, LinkRule::Follow);
    if (facts.Error) return failed(facts.Error.message());
    if (facts.Kind == PathKind::Missing) return failed(std::strerror(ENOENT));
    if (facts.Kind != PathKind::File) return failed("it is not a file");

    auto loaded = TSevenZipLibrary::Load(libraryPath);
    // This error already names the library and is not about the archive, so it goes out without
    // the prefix that failed adds.
    if (!loaded.Library) return ROpened{nullptr, loaded.Error};
    auto state = std::make_unique<RState>();
    state->Library = loaded.Library;
    if (std::string problem = state->OpenArchive(archivePath, control.Stop); !problem.empty()) return failed(problem);
    std::uint32_t count = 0;
    if (state->Archive->GetNumberOfItems(&count) != kOk) return failed("the library gives no entry count");
    std::unique_ptr<TZipReader> reader(new TZipReader(std::move(state)));
    reader->archivePath_ = archivePath;
    // Entries are stored in index order, so entries_[i].Index is i. GetStream and ReadLinkTargets
    // rely on this when they look up an entry by its index.
    reader->entries_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
      reader->entries_.push_back(reader->state_->Entry(i, !control.WithoutTimes));
    if (std::string problem = reader->ReadLinkTargets(); !problem.empty()) return failed(problem);
    return ROpened{std::move(reader), {}};
  } catch (const std::exception& e) {
    return failed(e.what());
  }
}

// Opens the same file a second time, with its own stream and archive object but the same loaded
// library. The list is copied, link targets included, instead of being read again. On failure the
// result is null and error says why; on success error is empty. No stop flag is passed, so this
// opening cannot be canceled.
Z7_FOREIGN_CALLS std::unique_ptr<TZipReader> TZipReader::Another(std::string& error) const {
  try {
    auto state = std::make_unique<RState>();
    state->Library = state_->Library;
    error = state->OpenArchive(archivePath_, nullptr);
    std::uint32_t count = 0;
    // The copied list can only serve an archive with as many entries, as indices are used for
    // both.
    if (error.empty() && (state->Archive->GetNumberOfItems(&count) != kOk || count != entries_.size()))
      error = "the archive changed while it was read";
    if (!error.empty()) {
      error = "cannot read the archive " + archivePath_ + ": " + error;
      return nullptr;
    }
    std::unique_ptr<TZipReader> reader(new TZipReader(std::move(state)));
    reader->archivePath_ = archivePath_;
    reader->entries_ = entries_;
    return reader;
  } catch (const std::exception& e) {
    error = std::string("cannot read the archive: ") + e.what();
    return nullptr;
  }
}

std::string TZipReader::ReadLinkTargets() {
  std::vector<std::uint32_t> links;
  // Collected in ascending order and without repeats, as the library wants them, so Run can be
  // called without going through RunChosen.
  for (const RZipEntryInfo& entry : entries_)
    if (entry.IsLink) links.push_back(entry.Index);
  if (links.empty()) return {};
  const TZipSinkOpener open = [this](const RZipEntryInfo& entry) -> std::unique_ptr<IZipEntrySink> {
    // The opener receives a constant entry; the one to be filled in is looked up in entries_ by
    // its index.
    return std::make_unique<TLinkSink>(entries_[entry.Index]);
  };
  const RZipReadResult read = Run(links.data(), static_cast<std::uint32_t>(links.size()), false, open, {});
  return read.Ok ? std::string() : read.Message;
}

// A null list with the count 0xFFFFFFFF is the library's way of asking for all entries. The empty
// opener means that no sinks are opened.
RZipReadResult TZipReader::Test(const RZipReadControl& control) { return Run(nullptr, 0xFFFFFFFFu, true, {}, control); }

RZipReadResult TZipReader::Test(std::vector<std::uint32_t> indices, const RZipReadControl& control) {
  return RunChosen(std::move(indices), true, {}, control);
}

RZipReadResult TZipReader::Extract(std::vector<std::uint32_t> indices, const TZipSinkOpener& open,
                                   const RZipReadControl& control) {
  return RunChosen(std::move(indices), false, open, control);
}

RZipReadResult TZipReader::RunChosen(std::vector<std::uint32_t> indices, bool test, const TZipSinkOpener& open,
                                     const RZipReadControl& control) {
  // The library wants them sorted and reads each once.
  std::sort(indices.begin(), indices.end());
  // unique removes only equal neighbors, which is why the sort comes first: 5, 2, 5 becomes 2, 5.
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  RZipReadResult result;
  // After sorting, the last index is the largest, so checking it covers them all.
  if (!indices.empty() && indices.back() >= entries_.size()) {
    result.Message = "no entry " + std::to_string(indices.back()) + " in " + archivePath_;
    return result;
  }
  // Nothing chosen is a success, and the library is not called.
  if (indices.empty()) {
    result.Ok = true;
    return result;
  }
  return Run(indices.data(), static_cast<std::uint32_t>(indices.size()), test, open, control);
}

// The one place where entries are read, shared by tests, extraction and link targets.
Z7_FOREIGN_CALLS RZipReadResult TZipReader::Run(const std::uint32_t* indices, std::uint32_t count, bool test,
                                                const TZipSinkOpener& open, const RZipReadControl& control) {
  RZipReadResult out;
  try {
    auto errors = std::make_shared<TErrorNote>();
    // An empty opener is passed as null, which GetStream tests before calling it. The object
    // starts with one reference, which held takes over; the plain pointer stays for Close and
    // TakeBad, which the interface does not have.
    auto* callback = new TExtractCallback(entries_, open ? &open : nullptr, control, errors);
    TComPtr<IArchiveExtractCallback7> held(callback);
    const HResult result = state_->Archive->Extract(indices, count, test ? 1 : 0, callback);
    // Done before the outcome is put together, so that a sink still open is finished by the time
    // the caller gets the result.
    callback->Close();
    out.BadEntries = callback->TakeBad();
    const bool stopped = control.Stop != nullptr && control.Stop->load(std::memory_order_relaxed);
    // A stopped run may also come back with another failure code; with the stop flag set that
    // counts as canceled too. A run that ended with kOk stays a success even if the flag was set
    // at the last moment.
    if (result == kAbort || (result != kOk && stopped)) {
      out.Canceled = true;
      out.Message = "reading the archive was canceled";
      return out;
    }
    // May be filled although result is kOk: damaged entries leave their notes here without failing
    // the call.
    out.Message = errors->First();
    if (result != kOk && out.Message.empty())
      out.Message = "the 7-Zip library failed to read " + archivePath_ + ": " + DescribeHResult(result);
    // Both tests are needed, because Extract gives kOk even when single entries had bad data.
    out.Ok = result == kOk && out.BadEntries.empty();
  } catch (const std::exception& e) {
    out.Ok = false;
    out.Message = std::string("cannot read the archive: ") + e.what();
  }
  return out;
}

}  // namespace zelvar
