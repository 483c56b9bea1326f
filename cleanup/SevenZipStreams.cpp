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

void TErrorNote::Note(std::string message) noexcept {
  std::lock_guard lock(m_guard);
  if (m_first.empty()) m_first.swap(message);
}

std::string TErrorNote::First() const {
  std::lock_guard lock(m_guard);
  return m_first;
}

bool SeekTarget(std::uint64_t current, std::uint64_t size, std::int64_t offset, std::uint32_t origin,
                std::uint64_t* target) {
  std::uint64_t base = 0;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = current; break;
    case 2: base = size; break;
    default: return false;
  }
  if (offset < 0 && static_cast<std::uint64_t>(-(offset + 1)) + 1 > base) return false;
  *target = base + static_cast<std::uint64_t>(offset);
  return true;
}

// --- source files

void TReadLedger::Record(std::uint32_t index, const RFileIdentity& identity) noexcept {
  std::lock_guard lock(m_guard);
  if (index < m_read.size()) m_read[index] = identity;
}

std::vector<std::optional<RFileIdentity>> TReadLedger::Take() {
  std::lock_guard lock(m_guard);
  return std::move(m_read);
}

namespace {

void NoteReason(TErrorNote& errors, const char* what, const std::string& path, const std::string& reason) noexcept {
  try {
    errors.Note(std::string(what) + " " + path + ": " + reason);
  } catch (...) {
  }
}

}  // namespace

TFileInStream* TFileInStream::Open(const std::string& path, RStreamContext context, HResult* error) {
  context.Read.reset();
  return OpenFile(path, 0, std::move(context), error, TFileReader::Link::Follow);
}

TFileInStream* TFileInStream::OpenSource(const std::string& path, std::uint32_t index, RStreamContext context,
                                         HResult* error) {
  return OpenFile(path, index, std::move(context), error, TFileReader::Link::Refuse);
}

TFileInStream* TFileInStream::OpenFile(const std::string& path, std::uint32_t index, RStreamContext context,
                                       HResult* error, TFileReader::Link link) {
  auto* stream = new TFileInStream(path, index, std::move(context));
  std::string reason;
  stream->m_file = TFileReader::Open(path, reason, link);
  if (!stream->m_file.IsOpen() || !stream->m_file.Identity(stream->m_opened, reason)) {
    NoteReason(*stream->m_context.Errors, "cannot open", path, reason);
    *error = kFail;
    stream->Release();
    return nullptr;
  }
  return stream;
}

TFileInStream::~TFileInStream() {
  try {
    std::string reason;
    RFileIdentity now;
    if (m_context.Read && m_file.IsOpen() && m_readUpTo >= m_opened.Size && m_file.Identity(now, reason) &&
        now == m_opened)
      m_context.Read->Record(m_index, m_opened);
  } catch (...) {
    // Unrecorded, the file only stays where it is.
  }
}

HResult TFileInStream::Read(void* data, std::uint32_t size, std::uint32_t* processed) {
  if (processed != nullptr) *processed = 0;
  if (m_context.StopRequested()) return kAbort;
  if (size == 0) return kOk;
  try {
    std::string reason;
    const std::int64_t got = m_file.Read(data, size, reason);
    if (got < 0) {
      NoteReason(*m_context.Errors, "cannot read", m_path, reason);
      return kFail;
    }
    if (m_position <= m_readUpTo) m_readUpTo = std::max(m_readUpTo, m_position + static_cast<std::uint64_t>(got));
    m_position += static_cast<std::uint64_t>(got);
    if (processed != nullptr) *processed = static_cast<std::uint32_t>(got);
    return kOk;
  } catch (...) {
    NoteFailure(*m_context.Errors, "cannot read", m_path, EIO);
    return kFail;
  }
}

HResult TFileInStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) {
  try {
    std::string reason;
    std::uint64_t size = 0;
    if (origin == 2) {
      RFileIdentity now;
      if (!m_file.Identity(now, reason)) {
        NoteReason(*m_context.Errors, "cannot seek in", m_path, reason);
        return kFail;
      }
      size = now.Size;
    }
    std::uint64_t target = 0;
    if (!SeekTarget(m_position, size, offset, origin, &target)) return kInvalidFunction;
    if (!m_file.Seek(target, reason)) {
      NoteReason(*m_context.Errors, "cannot seek in", m_path, reason);
      return kFail;
    }
    m_position = target;
    if (newPosition != nullptr) *newPosition = target;
    return kOk;
  } catch (...) {
    return kFail;
  }
}

// --- a link's text

HResult TMemoryInStream::Read(void* data, std::uint32_t size, std::uint32_t* processed) {
  const std::string& bytes = *m_bytes;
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
  stream->m_file.open(FsPath(path), std::ios::out | std::ios::binary | std::ios::trunc);
  if (!stream->m_file.is_open()) {
    NoteFailure(*stream->m_context.Errors, "cannot create", path, LastSystemError());
    stream->Release();
    return nullptr;
  }
  return stream;
}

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
