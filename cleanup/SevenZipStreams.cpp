/*
 * Implements the seekable streams through which the 7-Zip library reads files or bytes in memory
 * and writes the archive. A file stream's factory makes the object with one reference, opens its
 * file, and on failure notes the reason and releases the object again. From then on the library
 * drives Read, Write and Seek; each stream tracks its own position, and SeekTarget turns requests
 * into absolute positions. File streams share a TErrorNote for failure texts. Source streams also
 * share a TReadLedger, filled as they are destroyed, so Take belongs after the library has
 * released them.
 */
#include "cleanup/SevenZipStreams.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "platform/EntryExamination.h"

namespace zelvar::sevenzip {

namespace {

// Never throws: it runs inside the library's calls, where no exception may escape.
void NoteReason(TErrorNote& errors, const char* what, const std::string& path, const std::string& reason) noexcept {
  try {
    errors.Note(std::string(what) + " " + path + ": " + reason);
  } catch (...) {
    // Out of memory for the message: the result code still tells the failure.
  }
}

}  // namespace

// The swap under the lock allocates nothing, and later messages are dropped. An empty message
// leaves the place free for the next one.
void TErrorNote::Note(std::string message) noexcept {
  std::lock_guard lock(guard_);
  if (first_.empty()) first_.swap(message);
}

std::string TErrorNote::First() const {
  std::lock_guard lock(guard_);
  return first_;
}

// A target past the end is accepted, and *target stays untouched when the answer is false.
bool SeekTarget(std::uint64_t current, std::uint64_t size, std::int64_t offset, std::uint32_t origin,
                std::uint64_t* target) {
  std::uint64_t base = 0;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = current; break;
    case 2: base = size; break;
    default: return false;
  }
  // The magnitude is built as -(offset + 1) + 1 because negating the smallest int64 would
  // overflow. With base 10, offset -4 gives 3 + 1 = 4 and passes, and the unsigned addition below
  // wraps round to 6; offset -11 gives 11 and is refused.
  if (offset < 0 && static_cast<std::uint64_t>(-(offset + 1)) + 1 > base) return false;
  *target = base + static_cast<std::uint64_t>(offset);
  return true;
}

// --- source files

void TReadLedger::Record(std::uint32_t index, const RFileIdentity& identity) noexcept {
  std::lock_guard lock(guard_);
  // Take leaves the vector empty, so this bound also drops a record that comes after it.
  if (index < read_.size()) read_[index] = identity;
}

std::vector<std::optional<RFileIdentity>> TReadLedger::Take() {
  std::lock_guard lock(guard_);
  return std::move(read_);
}

TFileInStream* TFileInStream::Open(const std::string& path, RStreamContext context, HResult* error) {
  // Without a ledger the destructor records nothing, so the index 0 passed below has no effect.
  context.Read.reset();
  return OpenFile(path, 0, std::move(context), error, TFile::Access::Read);
}

TFileInStream* TFileInStream::OpenSource(const std::string& path, std::uint32_t index, RStreamContext context,
                                         HResult* error) {
  return OpenFile(path, index, std::move(context), error, TFile::Access::ReadOwn);
}

TFileInStream* TFileInStream::OpenFile(const std::string& path, std::uint32_t index, RStreamContext context,
                                       HResult* error, TFile::Access access) {
  // The object exists before its file is open, so a failed open ends through Release like any
  // other stream. The context has been moved into it, hence stream->context_ below.
  auto* stream = new TFileInStream(path, index, std::move(context));
  std::error_code failure;
  stream->file_ = TFile::Open(path, access, failure);
  RPathFacts facts;
  if (stream->file_.IsOpen()) {
    facts = stream->file_.Facts();
    failure = facts.Error;
  }
  // The kind is judged only when both the open and the facts succeeded, so exactly one reason is
  // noted for a failure.
  if (!failure && facts.Kind != PathKind::File) {
    NoteReason(*stream->context_.Errors, "cannot open", path, "it is not a regular file");
    failure = std::make_error_code(std::errc::invalid_argument);
  } else if (failure) {
    NoteReason(*stream->context_.Errors, "cannot open", path, failure.message());
  }
  if (failure) {
    *error = kFail;
    stream->Release();
    return nullptr;
  }
  // The baseline for the destructor: its size decides whether the file was read whole, and
  // comparing with it shows a change.
  stream->opened_ = VersionOf(facts);
  return stream;
}

TFileInStream::~TFileInStream() {
  try {
    // An empty file counts as read whole even without a Read, since 0 < 0 is false.
    if (!context_.Read || !file_.IsOpen() || readUpTo_ < opened_.Size) return;
    const RPathFacts now = file_.Facts();
    if (!now.Error && VersionOf(now) == opened_) context_.Read->Record(index_, opened_);
  } catch (...) {
    // Unrecorded, the file only stays where it is.
  }
}

HResult TFileInStream::Read(void* data, std::uint32_t size, std::uint32_t* processed) {
  // Zeroed first, so that every failing return reports no bytes.
  if (processed != nullptr) *processed = 0;
  if (context_.StopRequested()) return kAbort;
  if (size == 0) return kOk;
  try {
    std::error_code failure;
    const std::optional<std::size_t> got = file_.Read(data, size, failure);
    if (!got) {
      NoteReason(*context_.Errors, "cannot read", path_, failure.message());
      return kFail;
    }
    // Only a read that starts inside or right at the end of the known prefix can extend it.
    // Reading 100 bytes at 0 gives 100, then 100 bytes at 50 gives 150; a read at 300 leaves 150,
    // because the gap was not read. The max keeps a reread of early bytes from lowering it.
    if (position_ <= readUpTo_) readUpTo_ = std::max<std::uint64_t>(readUpTo_, position_ + *got);
    position_ += *got;
    if (processed != nullptr) *processed = static_cast<std::uint32_t>(*got);
    return kOk;
  } catch (...) {
    NoteReason(*context_.Errors, "cannot read", path_, "out of memory");
    return kFail;
  }
}

HResult TFileInStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) {
  try {
    std::uint64_t size = 0;
    // Only a seek from the end needs the size, and it is asked for afresh rather than taken from
    // opened_.
    if (origin == 2) {
      const RPathFacts now = file_.Facts();
      if (now.Error) {
        NoteReason(*context_.Errors, "cannot seek in", path_, now.Error.message());
        return kFail;
      }
      size = now.Size;
    }
    std::uint64_t target = 0;
    if (!SeekTarget(position_, size, offset, origin, &target)) return kInvalidFunction;
    std::error_code failure;
    // Seeking from the start with the computed target keeps position_ and the file's own position
    // in step; position_ changes only after success.
    if (!file_.Seek(static_cast<std::int64_t>(target), TFile::From::Start, failure)) {
      NoteReason(*context_.Errors, "cannot seek in", path_, failure.message());
      return kFail;
    }
    position_ = target;
    if (newPosition != nullptr) *newPosition = target;
    return kOk;
  } catch (...) {
    return kFail;
  }
}

// --- a link's text

HResult TMemoryInStream::Read(void* data, std::uint32_t size, std::uint32_t* processed) {
  const std::string& bytes = *bytes_;
  // A Seek may have gone past the end, where a plain subtraction would wrap round. With 10 bytes,
  // position 8 and size 5, left is 2 and so is n; at the end n is 0 and the result is still kOk.
  const std::uint64_t left = position_ < bytes.size() ? bytes.size() - position_ : 0;
  const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, left));
  if (n > 0) std::memcpy(data, bytes.data() + position_, n);
  position_ += n;
  if (processed != nullptr) *processed = n;
  return kOk;
}

HResult TMemoryInStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) {
  std::uint64_t target = 0;
  if (!SeekTarget(position_, bytes_->size(), offset, origin, &target)) return kInvalidFunction;
  position_ = target;
  if (newPosition != nullptr) *newPosition = target;
  return kOk;
}

// --- the archive

TFileOutStream* TFileOutStream::Create(const std::string& path, RStreamContext context) {
  auto* stream = new TFileOutStream(path, std::move(context));
  std::error_code failure;
  stream->file_ = TFile::Open(path, TFile::Access::Write, failure);
  if (!stream->file_.IsOpen()) {
    NoteReason(*stream->context_.Errors, "cannot create", path, failure.message());
    stream->Release();
    return nullptr;
  }
  return stream;
}

HResult TFileOutStream::Failed(const char* what, const std::error_code& failure) noexcept {
  // Callers in a catch block pass an empty code, which gets the general text and kFail. Only a
  // code of the generic category is converted as an errno value.
  NoteReason(*context_.Errors, what, path_, failure ? failure.message() : std::string("input/output error"));
  return failure && failure.category() == std::generic_category() ? HResultFromErrno(failure.value()) : kFail;
}

HResult TFileOutStream::Write(const void* data, std::uint32_t size, std::uint32_t* processed) {
  if (processed != nullptr) *processed = 0;
  try {
    std::error_code failure;
    // A failed write reports 0 bytes and leaves position_ and size_ as they were.
    if (!file_.Write(data, size, failure)) return Failed("cannot write", failure);
    position_ += size;
    // Going back to fill in earlier bytes must not shrink the size: with size_ 1000, 8 bytes
    // written at 20 move position_ to 28 and leave 1000.
    size_ = std::max(size_, position_);
    if (processed != nullptr) *processed = size;
    return kOk;
  } catch (...) {
    return Failed("cannot write", {});
  }
}

HResult TFileOutStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) {
  std::uint64_t target = 0;
  // Seeks from the end rely on size_, which Write and SetSize maintain, so the file is not asked.
  // Seeking past the end does not change size_; a later Write does.
  if (!SeekTarget(position_, size_, offset, origin, &target)) return kInvalidFunction;
  try {
    std::error_code failure;
    if (!file_.Seek(static_cast<std::int64_t>(target), TFile::From::Start, failure))
      return Failed("cannot seek in", failure);
    position_ = target;
    if (newPosition != nullptr) *newPosition = target;
    return kOk;
  } catch (...) {
    return Failed("cannot seek in", {});
  }
}

HResult TFileOutStream::SetSize(std::uint64_t newSize) {
  try {
    std::error_code failure;
    if (!file_.SetSize(newSize, failure)) return Failed("cannot resize", failure);
    // position_ is left alone, even when it now lies past the new end.
    size_ = newSize;
    return kOk;
  } catch (...) {
    return Failed("cannot resize", {});
  }
}

bool TFileOutStream::Finish() {
  file_.Close();
  return true;
}

}  // namespace zelvar::sevenzip
