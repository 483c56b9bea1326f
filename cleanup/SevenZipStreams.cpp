/*
 * Streams through which 7-Zip's library reads source files and in-memory text and writes the
 * archive. File errors leave twice: as a result code for the library, and as a readable text in
 * the shared TErrorNote, where the first one stays. The file operations clear errno before
 * touching the file where they report it, so that LastSystemError does not pick up an older
 * failure. Seeks in the three streams share the arithmetic of SeekTarget.
 */
#include "cleanup/SevenZipStreams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "client/PathText.h"

namespace zelvar::sevenzip {

namespace {

// errno as the stream last left it, or EIO when the library call did not say.
int LastSystemError() { return errno != 0 ? errno : EIO; }

// Never throws: it runs inside the library's calls, where no exception may escape.
void NoteFailure(TErrorNote& errors, const char* what, const std::string& path, int error) noexcept {
  try {
    errors.Note(std::string(what) + " " + path + ": " + std::generic_category().message(error));
  } catch (...) {
    // Out of memory for the message: the result code still tells the failure.
  }
}

}  // namespace

// Later messages are dropped, since they tend to follow from the first. Swapping instead of
// copying allocates nothing, which lets the method be noexcept; the lock lets streams on several
// threads share one note.
void TErrorNote::Note(std::string message) noexcept {
  std::lock_guard lock(m_guard);
  if (m_first.empty()) m_first.swap(message);
}

std::string TErrorNote::First() const {
  std::lock_guard lock(m_guard);
  return m_first;
}

// Turns an offset and origin (0 start, 1 current, 2 end) into an absolute position: size 500,
// origin 2, offset -22 gives 478. A target before the start or an unknown origin is refused and
// leaves *target unwritten; a target past the end is allowed.
bool SeekTarget(std::uint64_t current, std::uint64_t size, std::int64_t offset, std::uint32_t origin,
                std::uint64_t* target) {
  std::uint64_t base = 0;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = current; break;
    case 2: base = size; break;
    default: return false;
  }
  // Adding 1 before negating avoids overflow for the smallest int64: -30 becomes 29, then 30. The
  // unsigned sum below wraps to the right place, so base 100 with -30 gives 70.
  if (offset < 0 && static_cast<std::uint64_t>(-(offset + 1)) + 1 > base) return false;
  *target = base + static_cast<std::uint64_t>(offset);
  return true;
}

// --- source files

TFileInStream* TFileInStream::Open(const std::string& path, RStreamContext context, HResult* error) {
  auto* stream = new TFileInStream(path, std::move(context));
  errno = 0;
  stream->m_file.open(FsPath(path), std::ios::in | std::ios::binary);
  if (!stream->m_file.is_open()) {
    const int code = LastSystemError();
    NoteFailure(*stream->m_context.Errors, "cannot open", path, code);
    *error = HResultFromErrno(code);
    // Drops the only reference, which destroys the stream. The note survives because the caller
    // shares it.
    stream->Release();
    return nullptr;
  }
  return stream;
}

// Success with 0 bytes processed tells the library that the file has ended. The stop flag is
// polled on each call, so canceling takes effect at the next read.
HResult TFileInStream::Read(void* data, std::uint32_t size, std::uint32_t* processed) {
  if (processed != nullptr) *processed = 0;
  if (m_context.StopRequested()) return kAbort;
  if (size == 0) return kOk;
  try {
    errno = 0;
    m_file.read(static_cast<char*>(data), static_cast<std::streamsize>(size));
    const auto got = static_cast<std::uint32_t>(m_file.gcount());
    // A short read at the end sets fail as well as eof, so fail counts as an error only without
    // eof. With 100 bytes left and 4096 asked for, the call succeeds with 100.
    if (m_file.bad() || (m_file.fail() && !m_file.eof())) {
      const int code = LastSystemError();
      NoteFailure(*m_context.Errors, "cannot read", m_path, code);
      return HResultFromErrno(code);
    }
    if (m_file.eof()) m_file.clear();  // a later Seek must still work
    if (processed != nullptr) *processed = got;
    return kOk;
  } catch (...) {
    NoteFailure(*m_context.Errors, "cannot read", m_path, EIO);
    return kFail;
  }
}

HResult TFileInStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) {
  try {
    // tellg returns -1 while the stream is in a failed state, so the flags are cleared first.
    m_file.clear();
    const auto current = static_cast<std::uint64_t>(static_cast<std::streamoff>(m_file.tellg()));
    std::uint64_t size = 0;
    // The size is measured only when the origin needs it; the absolute seek below then moves away
    // from the end.
    if (origin == 2) {
      m_file.seekg(0, std::ios::end);
      size = static_cast<std::uint64_t>(static_cast<std::streamoff>(m_file.tellg()));
    }
    std::uint64_t target = 0;
    if (!SeekTarget(current, size, offset, origin, &target)) return kInvalidFunction;
    m_file.seekg(static_cast<std::streamoff>(target), std::ios::beg);
    if (m_file.fail()) {
      NoteFailure(*m_context.Errors, "cannot seek in", m_path, LastSystemError());
      return kFail;
    }
    if (newPosition != nullptr) *newPosition = target;
    return kOk;
  } catch (...) {
    return kFail;
  }
}

// --- a link's text

HResult TMemoryInStream::Read(void* data, std::uint32_t size, std::uint32_t* processed) {
  const std::string& bytes = *m_bytes;
  // A seek may have gone past the end, where a plain subtraction would wrap; that case reads as 0
  // bytes left. In a 10-byte text at position 8, asking for 4 gives 2.
  const std::uint64_t left = m_position < bytes.size() ? bytes.size() - m_position : 0;
  const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, left));
  if (n > 0) std::memcpy(data, bytes.data() + m_position, n);
  m_position += n;
  if (processed != nullptr) *processed = n;
  return kOk;
}

HResult TMemoryInStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) {
  std::uint64_t target = 0;
  if (!SeekTarget(m_position, m_bytes->size(), offset, origin, &target)) return kInvalidFunction;
  m_position = target;
  if (newPosition != nullptr) *newPosition = target;
  return kOk;
}

// --- the archive

TFileOutStream* TFileOutStream::Create(const std::string& path, RStreamContext context) {
  auto* stream = new TFileOutStream(path, std::move(context));
  errno = 0;
  // An existing file at this path is emptied.
  stream->m_file.open(FsPath(path), std::ios::out | std::ios::binary | std::ios::trunc);
  if (!stream->m_file.is_open()) {
    NoteFailure(*stream->m_context.Errors, "cannot create", path, LastSystemError());
    stream->Release();
    return nullptr;
  }
  return stream;
}

// Reads errno, so it must be called straight after the failing operation, before something else
// changes it.
HResult TFileOutStream::Failed(const char* what) noexcept {
  const int code = LastSystemError();
  NoteFailure(*m_context.Errors, what, m_path, code);
  return HResultFromErrno(code);
}

HResult TFileOutStream::Write(const void* data, std::uint32_t size, std::uint32_t* processed) {
  if (processed != nullptr) *processed = 0;
  try {
    errno = 0;
    m_file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!m_file) return Failed("cannot write");
    m_position += size;
    // Writing over earlier bytes does not grow the file: with 1000 bytes written, 30 more at
    // position 0 leave m_size at 1000. Seek relies on this count for origin 2.
    m_size = std::max(m_size, m_position);
    if (processed != nullptr) *processed = size;
    return kOk;
  } catch (...) {
    return Failed("cannot write");
  }
}

HResult TFileOutStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) {
  std::uint64_t target = 0;
  if (!SeekTarget(m_position, m_size, offset, origin, &target)) return kInvalidFunction;
  try {
    errno = 0;
    m_file.seekp(static_cast<std::streamoff>(target), std::ios::beg);
    if (!m_file) return Failed("cannot seek in");
    // The tracked position changes only after the file has really moved, so the two stay in step.
    m_position = target;
    if (newPosition != nullptr) *newPosition = target;
    return kOk;
  } catch (...) {
    return Failed("cannot seek in");
  }
}

HResult TFileOutStream::SetSize(std::uint64_t newSize) {
  try {
    errno = 0;
    // The resize goes through the path, not through this stream, so buffered bytes must reach the
    // file first. m_position is left where it was.
    if (!m_file.flush()) return Failed("cannot write");
    std::error_code ec;
    std::filesystem::resize_file(FsPath(m_path), newSize, ec);
    if (ec) {
      NoteFailure(*m_context.Errors, "cannot resize", m_path, ec.value());
      return HResultFromErrno(ec.value());
    }
    m_size = newSize;
    return kOk;
  } catch (...) {
    return Failed("cannot resize");
  }
}

// Closing writes out what is still buffered, so a full disk may show only here. The archive counts
// as written only when this returns true.
bool TFileOutStream::Finish() {
  errno = 0;
  m_file.close();
  if (m_file.fail()) {
    Failed("cannot write");
    return false;
  }
  return true;
}

}  // namespace zelvar::sevenzip
