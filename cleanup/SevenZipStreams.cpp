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

TFileInStream* TFileInStream::Open(const std::string& path, RStreamContext context, HResult* error) {
  context.Read.reset();
  return OpenFile(path, 0, std::move(context), error, TFile::Access::Read);
}

TFileInStream* TFileInStream::OpenSource(const std::string& path, std::uint32_t index, RStreamContext context,
                                         HResult* error) {
  return OpenFile(path, index, std::move(context), error, TFile::Access::ReadOwn);
}

TFileInStream* TFileInStream::OpenFile(const std::string& path, std::uint32_t index, RStreamContext context,
                                       HResult* error, TFile::Access access) {
  auto* stream = new TFileInStream(path, index, std::move(context));
  std::error_code failure;
  stream->m_file = TFile::Open(path, access, failure);
  RPathFacts facts;
  if (stream->m_file.IsOpen()) {
    facts = stream->m_file.Facts();
    failure = facts.Error;
  }
  if (!failure && facts.Kind != PathKind::File) {
    NoteReason(*stream->m_context.Errors, "cannot open", path, "it is not a regular file");
    failure = std::make_error_code(std::errc::invalid_argument);
  } else if (failure) {
    NoteReason(*stream->m_context.Errors, "cannot open", path, failure.message());
  }
  if (failure) {
    *error = kFail;
    stream->Release();
    return nullptr;
  }
  stream->m_opened = VersionOf(facts);
  return stream;
}

TFileInStream::~TFileInStream() {
  try {
    if (!m_context.Read || !m_file.IsOpen() || m_readUpTo < m_opened.Size) return;
    const RPathFacts now = m_file.Facts();
    if (!now.Error && VersionOf(now) == m_opened) m_context.Read->Record(m_index, m_opened);
  } catch (...) {
    // Unrecorded, the file only stays where it is.
  }
}

HResult TFileInStream::Read(void* data, std::uint32_t size, std::uint32_t* processed) {
  if (processed != nullptr) *processed = 0;
  if (m_context.StopRequested()) return kAbort;
  if (size == 0) return kOk;
  try {
    std::error_code failure;
    const std::optional<std::size_t> got = m_file.Read(data, size, failure);
    if (!got) {
      NoteReason(*m_context.Errors, "cannot read", m_path, failure.message());
      return kFail;
    }
    if (m_position <= m_readUpTo) m_readUpTo = std::max<std::uint64_t>(m_readUpTo, m_position + *got);
    m_position += *got;
    if (processed != nullptr) *processed = static_cast<std::uint32_t>(*got);
    return kOk;
  } catch (...) {
    NoteReason(*m_context.Errors, "cannot read", m_path, "out of memory");
    return kFail;
  }
}

HResult TFileInStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) {
  try {
    std::uint64_t size = 0;
    if (origin == 2) {
      const RPathFacts now = m_file.Facts();
      if (now.Error) {
        NoteReason(*m_context.Errors, "cannot seek in", m_path, now.Error.message());
        return kFail;
      }
      size = now.Size;
    }
    std::uint64_t target = 0;
    if (!SeekTarget(m_position, size, offset, origin, &target)) return kInvalidFunction;
    std::error_code failure;
    if (!m_file.Seek(static_cast<std::int64_t>(target), TFile::From::Start, failure)) {
      NoteReason(*m_context.Errors, "cannot seek in", m_path, failure.message());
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
  std::error_code failure;
  stream->m_file = TFile::Open(path, TFile::Access::Write, failure);
  if (!stream->m_file.IsOpen()) {
    NoteReason(*stream->m_context.Errors, "cannot create", path, failure.message());
    stream->Release();
    return nullptr;
  }
  return stream;
}

HResult TFileOutStream::Failed(const char* what, const std::error_code& failure) noexcept {
  NoteReason(*m_context.Errors, what, m_path, failure ? failure.message() : std::string("input/output error"));
  return failure && failure.category() == std::generic_category() ? HResultFromErrno(failure.value()) : kFail;
}

HResult TFileOutStream::Write(const void* data, std::uint32_t size, std::uint32_t* processed) {
  if (processed != nullptr) *processed = 0;
  try {
    std::error_code failure;
    if (!m_file.Write(data, size, failure)) return Failed("cannot write", failure);
    m_position += size;
    m_size = std::max(m_size, m_position);
    if (processed != nullptr) *processed = size;
    return kOk;
  } catch (...) {
    return Failed("cannot write", {});
  }
}

HResult TFileOutStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) {
  std::uint64_t target = 0;
  if (!SeekTarget(m_position, m_size, offset, origin, &target)) return kInvalidFunction;
  try {
    std::error_code failure;
    if (!m_file.Seek(static_cast<std::int64_t>(target), TFile::From::Start, failure))
      return Failed("cannot seek in", failure);
    m_position = target;
    if (newPosition != nullptr) *newPosition = target;
    return kOk;
  } catch (...) {
    return Failed("cannot seek in", {});
  }
}

HResult TFileOutStream::SetSize(std::uint64_t newSize) {
  try {
    std::error_code failure;
    if (!m_file.SetSize(newSize, failure)) return Failed("cannot resize", failure);
    m_size = newSize;
    return kOk;
  } catch (...) {
    return Failed("cannot resize", {});
  }
}

bool TFileOutStream::Finish() {
  m_file.Close();
  return true;
}

}  // namespace zelvar::sevenzip
