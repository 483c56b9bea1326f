// Files opened by handle through the long-path form: no MAX_PATH, no trailing dots or
// spaces stripped, no device names; a reparse point is opened as itself unless asked.
#include "platform/FileReader.h"

#include "platform/win32/RelativeOpen.h"
#include "platform/win32/WideText.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <vector>

namespace zelvar {
namespace {

// handle_ holds the handle as an integer; -1 is the same value as INVALID_HANDLE_VALUE.
HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all. Sharing everything
// leaves other programs free to write, rename or delete the entry meanwhile.
HANDLE OpenEntry(const std::string& path, DWORD access, bool followLink) {
  if (path.empty()) {
    // Set by hand because callers read GetLastError on failure; InspectEntry thus reports an empty
    // path as Missing, not Failed.
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(WidePath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
                     nullptr);
}

// A name that Windows cannot hold cannot exist either, so ERROR_INVALID_NAME counts as missing.
bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

// The reparse data of a symbolic link or junction, as the system's headers for drivers
// lay it out (the SDK for programs leaves it out).
std::uint16_t Word(const std::vector<std::uint8_t>& data, std::size_t at) {
  // Copied rather than cast, so alignment does not matter; a field past the end of the data reads
  // as 0.
  std::uint16_t value = 0;
  if (at + 2 <= data.size()) std::memcpy(&value, data.data() + at, 2);
  return value;
}

bool LinkTextOf(HANDLE handle, std::string& text, std::string& reason) {
  std::vector<std::uint8_t> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  if (!DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(), static_cast<DWORD>(data.size()), &got,
                       nullptr)) {
    reason = SystemMessage(GetLastError());
    return false;
  }
  // Cut to the bytes received, so that the bounds checks below measure real data and not the
  // zeroed rest of the buffer.
  data.resize(got);
  std::uint32_t tag = 0;
  if (data.size() >= 4) std::memcpy(&tag, data.data(), 4);
  // Header: tag, data length, reserved; then the name offsets and lengths, in bytes.
  std::size_t names = 0;
  if (tag == IO_REPARSE_TAG_SYMLINK)
    names = 8 + 12;  // after the flags
  else if (tag == IO_REPARSE_TAG_MOUNT_POINT)
    names = 8 + 8;
  else {
    reason = "a link of a kind that cannot be kept";
    return false;
  }
  const std::size_t substituteAt = Word(data, 8), substituteLength = Word(data, 10);
  const std::size_t printAt = Word(data, 12), printLength = Word(data, 14);
  const bool print = printLength > 0;
  // The offsets count bytes from the start of the name area. A symbolic link with printAt 0 and
  // printLength 14 has its text in bytes 20 to 33, which is 7 UTF-16 units. The substitute name
  // serves only when the print name is empty.
  const std::size_t at = names + (print ? printAt : substituteAt), length = print ? printLength : substituteLength;
  if (at + length > data.size() || length % 2 != 0) {
    reason = "the link's data is damaged";
    return false;
  }
  std::wstring target(length / 2, L'\0');
  std::memcpy(target.data(), data.data() + at, length);
  text = Narrow(target);
  return true;
}

}  // namespace

EntryStatus InspectEntry(const std::string& path, REntryFacts& facts, std::string& reason) {
  // Asking for attributes alone also works on a file that another program holds open without
  // sharing.
  HANDLE handle = OpenEntry(path, FILE_READ_ATTRIBUTES, false);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (IsMissing(error)) return EntryStatus::Missing;
    reason = SystemMessage(error);
    return EntryStatus::Failed;
  }
  RHandleFacts known;
  bool ok = FactsOf(handle, known);
  // Read before CloseHandle, which could replace the error code.
  if (!ok) reason = SystemMessage(GetLastError());
  if (ok) {
    facts.Kind = known.Kind;
    facts.Identity = known.Version();
    // Windows has no such mode bits, so they are made up from the kind and the read-only flag: a
    // read-only file gives 0444, a folder 0755 whatever its flag.
    facts.Mode = known.Kind == EntryKind::Folder ? 0755u : known.ReadOnly ? 0444u : 0644u;
    facts.LinkText.clear();
    if (known.Kind == EntryKind::Link) ok = LinkTextOf(handle, facts.LinkText, reason);
  }
  CloseHandle(handle);
  return ok ? EntryStatus::Ok : EntryStatus::Failed;
}

TFileReader TFileReader::Open(const std::string& path, std::string& reason, Link link) {
  HANDLE handle = OpenEntry(path, GENERIC_READ, link == Link::Follow);
  if (handle == INVALID_HANDLE_VALUE) {
    reason = SystemMessage(GetLastError());
    return {};
  }
  // The reader takes the handle before the checks, so the early returns below do not close it
  // themselves.
  TFileReader reader(reinterpret_cast<std::intptr_t>(handle));
  RHandleFacts facts;
  if (!FactsOf(handle, facts)) {
    reason = SystemMessage(GetLastError());
    return {};
  }
  // Folders open without error here because of the backup flag, so they have to be turned away by
  // kind.
  if (facts.Kind != EntryKind::File) {
    reason = facts.Kind == EntryKind::Link ? "is a link" : "is not a regular file";
    return {};
  }
  return reader;
}

// Resetting to -1 makes a second call do nothing.
void TFileReader::Close() {
  if (handle_ != -1) CloseHandle(AsHandle(handle_));
  handle_ = -1;
}

bool TFileReader::Identity(RFileIdentity& identity, std::string& reason) const {
  RHandleFacts facts;
  if (!FactsOf(AsHandle(handle_), facts)) {
    reason = SystemMessage(GetLastError());
    return false;
  }
  identity = facts.Version();
  return true;
}

// One call asks for at most 1 GiB, since ReadFile takes a 32-bit count: a 3 GiB request returns 1
// GiB or less, and the caller has to loop. 0 means the end of the file, -1 a failure with reason
// set.
std::int64_t TFileReader::Read(void* data, std::size_t size, std::string& reason) {
  DWORD got = 0;
  const auto ask = static_cast<DWORD>(size < (DWORD{1} << 30) ? size : (DWORD{1} << 30));
  if (!ReadFile(AsHandle(handle_), data, ask, &got, nullptr)) {
    reason = SystemMessage(GetLastError());
    return -1;
  }
  return got;
}

bool TFileReader::Seek(std::uint64_t position, std::string& reason) {
  LARGE_INTEGER to;
  // A position of 2^63 or more turns negative here, and the system refuses it.
  to.QuadPart = static_cast<LONGLONG>(position);
  if (!SetFilePointerEx(AsHandle(handle_), to, nullptr, FILE_BEGIN)) {
    reason = SystemMessage(GetLastError());
    return false;
  }
  return true;
}

}  // namespace zelvar
