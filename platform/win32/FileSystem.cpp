/*
 * Does the file system work on Windows: tells facts about entries, resolves links, creates,
 * removes and renames entries, makes paths absolute and reads and writes open files. Paths come in
 * as narrow text and are made absolute and widened before they reach a Win32 call, so a relative
 * one depends on the process's working folder at that moment. Facts asked by path and by open file
 * both end in FactsOfHandle, so they agree on kind, mode and identity. Functions that take an
 * error clear it first, then fill it from the Win32 code on failure.
 */
#include "platform/FileSystem.h"

#include "core/FolderPath.h"
#include "platform/WindowsPathForm.h"
#include "platform/win32/FileAttributes.h"
#include "platform/win32/WideText.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <vector>

namespace zelvar {
namespace {

std::error_code ErrorOf(DWORD code) { return {static_cast<int>(code), std::system_category()}; }
std::error_code LastError() { return ErrorOf(GetLastError()); }

// Codes that mean "nothing is there", including an unreachable share, a missing drive and a drive
// without a medium. FactsOfPath turns them into facts without an error, and RemovePath into
// success.
bool IsAbsence(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_BAD_NETPATH ||
         code == ERROR_BAD_NET_NAME || code == ERROR_INVALID_DRIVE || code == ERROR_NOT_READY ||
         code == ERROR_DIRECTORY;
}

// Every path reaches the system absolute and in the long-path form: a relative one is
// joined to the working folder first, since only that form keeps each name as it is.
std::wstring SystemPath(const std::string& path) { return WidePath(AbsolutePath(path)); }

// With LinkRule::Own a link is opened as itself, otherwise its target is. The backup flag is
// needed to open folders, and the attributes-only access with full sharing keeps out of the way of
// other users of the file.
HANDLE OpenForFacts(const std::string& path, LinkRule links) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (links == LinkRule::Own ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  return CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags, nullptr);
}

constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000LL;

// FILETIME counts 100 ns steps from 1601, so the distance to 1970 comes off before scaling. A tick
// count of 116444736010000000 leaves 10000000 steps, which is 1000000000 ns, one second after the
// Unix epoch.
std::int64_t UnixNs(const FILETIME& time) {
  const auto ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (ticks - kUnixEpochIn100ns) * 100;
}

PathKind PathKindOf(EntryKind kind) {
  switch (kind) {
    case EntryKind::File: return PathKind::File;
    case EntryKind::Folder: return PathKind::Folder;
    case EntryKind::Link: return PathKind::Link;
    case EntryKind::Other: break;
  }
  return PathKind::Other;
}

RPathFacts FactsOfHandle(HANDLE handle) {
  RPathFacts facts;
  FILE_ATTRIBUTE_TAG_INFO tag{};
  BY_HANDLE_FILE_INFORMATION info{};
  // Two queries are needed: the first gives the reparse tag that tells links from data reparse
  // points, the second the size, times and file index. If either fails, only Error is filled in.
  if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) ||
      !GetFileInformationByHandle(handle, &info)) {
    facts.Error = LastError();
    return facts;
  }
  facts.Kind = PathKindOf(KindOfAttributes(tag.FileAttributes, tag.ReparseTag));
  // Pipes and consoles carry no attribute that sets them apart from files, so the handle's type
  // decides.
  if (facts.Kind == PathKind::File && GetFileType(handle) != FILE_TYPE_DISK) facts.Kind = PathKind::Other;
  if (facts.Kind == PathKind::File)
    facts.Size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  facts.ModifiedNs = UnixNs(info.ftLastWriteTime);
  facts.ReadOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // Only the read-only attribute feeds the mode: a writable file gives 0666, a read-only folder
  // 0555. Access control lists are not consulted.
  facts.Mode = facts.ReadOnly ? (folder ? 0555 : 0444) : (folder ? 0777 : 0666);
  // Volume serial number and file index together name the entry, so two hard links to one file
  // compare equal.
  facts.Identity = {info.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return facts;
}

// The parts of a reparse point's data that name its target (winnt.h leaves this out).
struct RReparseData {
  DWORD Tag;
  WORD DataLength;
  WORD Reserved;
  WORD SubstituteOffset;
  WORD SubstituteLength;
  WORD PrintOffset;
  WORD PrintLength;
};

// Tells where CreateFolders must stop climbing. "C:/" and "//server/share" are roots, "C:/a" and
// "//server/share/x" are not. Trailing separators must be off already: "//server/share/" would not
// count as a root.
bool IsShareRootOrDrive(const std::string& program) {
  if (IsWindowsDrivePath(program)) return program.size() <= 3;
  if (!program.starts_with("//")) return false;
  const auto server = program.find('/', 2);
  return server == std::string::npos || program.find('/', server + 1) == std::string::npos;
}

}  // namespace

RPathFacts FactsOfPath(const std::string& path, LinkRule links) {
  if (path.empty()) return {};
  HANDLE handle = OpenForFacts(path, links);
  if (handle == INVALID_HANDLE_VALUE) {
    // Absence leaves Error unset, so callers can tell "not there" from "could not look".
    const DWORD code = GetLastError();
    RPathFacts missing;
    if (!IsAbsence(code)) missing.Error = ErrorOf(code);
    return missing;
  }
  RPathFacts facts = FactsOfHandle(handle);
  CloseHandle(handle);
  return facts;
}

std::optional<std::string> LinkTargetOf(const std::string& path, std::error_code& error) {
  error.clear();
  HANDLE handle = OpenForFacts(path, LinkRule::Own);
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastError();
    return std::nullopt;
  }
  std::vector<unsigned char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  const bool read = DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                                    static_cast<DWORD>(buffer.size()), &got, nullptr) != 0;
  // Saved before CloseHandle, which may change it; it means something only when the read failed.
  const DWORD code = GetLastError();
  CloseHandle(handle);
  if (!read) {
    error = ErrorOf(code);
    return std::nullopt;
  }
  RReparseData head{};
  // A reply shorter than the header leaves the remaining fields zero instead of taking in stale
  // bytes.
  std::memcpy(&head, buffer.data(), std::min<std::size_t>(sizeof head, got));
  // A symbolic link has a flags word before its names; a junction has none.
  std::size_t names = sizeof head;
  if (head.Tag == IO_REPARSE_TAG_SYMLINK)
    names += sizeof(ULONG);
  else if (head.Tag != IO_REPARSE_TAG_MOUNT_POINT) {
    error = ErrorOf(ERROR_NOT_A_REPARSE_POINT);
    return std::nullopt;
  }
  // The print name is the readable form; some links leave it empty, and then the substitute name
  // is used.
  const bool usePrint = head.PrintLength > 0;
  const std::size_t offset = names + (usePrint ? head.PrintOffset : head.SubstituteOffset);
  const std::size_t length = usePrint ? head.PrintLength : head.SubstituteLength;
  // Offsets and lengths come from the disk, so they are checked against the bytes received before
  // the copy.
  if (offset + length > got) {
    error = ErrorOf(ERROR_INVALID_DATA);
    return std::nullopt;
  }
  std::wstring text(length / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), buffer.data() + offset, text.size() * sizeof(wchar_t));
  if (text.starts_with(L"\\??\\")) text.replace(0, 4, L"\\\\?\\");
  return NarrowPath(text);
}

std::optional<std::string> RealPath(const std::string& path, std::error_code& error) {
  error.clear();
  HANDLE handle = OpenForFacts(path, LinkRule::Follow);
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastError();
    return std::nullopt;
  }
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  DWORD n = 0;
  for (;;) {
    n = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
    // On success n leaves out the terminating null and is below the buffer size; when the buffer
    // is too small, n is the size needed. The loop runs again because the path can grow between
    // two calls.
    if (n == 0 || n < buffer.size()) break;
    buffer.resize(n + 1);
  }
  const DWORD code = GetLastError();
  CloseHandle(handle);
  if (n == 0) {
    error = ErrorOf(code);
    return std::nullopt;
  }
  return NarrowPath(std::wstring_view(buffer.data(), n));
}

// Works from the deepest folder upwards: it calls itself for the parent until one exists, then
// creates each level on the way back. For "C:/a/b" with only "C:/" present, it makes "C:/a" first,
// then "C:/a/b". Folders already made stay when a later one fails.
bool CreateFolders(const std::string& path, std::error_code& error) {
  error.clear();
  const std::string folder = WithoutTrailingSeparators(ProgramPathForm(AbsolutePath(path)));
  if (folder.empty()) return false;
  if (DirectoryExists(folder)) return true;
  // A root that does not exist cannot be created, and climbing further would make no sense.
  if (IsShareRootOrDrive(folder)) {
    error = ErrorOf(ERROR_PATH_NOT_FOUND);
    return false;
  }
  const auto slash = folder.rfind('/');
  if (slash != std::string::npos && !CreateFolders(folder.substr(0, slash + 1), error)) return false;
  if (!CreateDirectoryW(WidePath(folder).c_str(), nullptr)) {
    const DWORD code = GetLastError();
    // Someone else may have made the folder since the check above. A file of that name raises the
    // same code, hence the second look.
    if (code == ERROR_ALREADY_EXISTS && DirectoryExists(folder)) return true;
    error = ErrorOf(code);
    return false;
  }
  return true;
}

// Removes one entry, not a tree: a folder with contents fails. A path that is already gone counts
// as success.
bool RemovePath(const std::string& path, std::error_code& error) {
  error.clear();
  const std::wstring wide = SystemPath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    if (IsAbsence(code)) return true;
    error = ErrorOf(code);
    return false;
  }
  // A link to a folder is a folder entry to the system and goes as one, never its contents.
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (folder ? RemoveDirectoryW(wide.c_str()) : DeleteFileW(wide.c_str())) return true;
  const DWORD code = GetLastError();
  // The entry can vanish between the attribute query and the removal, which is the outcome wanted.
  if (IsAbsence(code)) return true;
  error = ErrorOf(code);
  return false;
}

bool RenamePath(const std::string& from, const std::string& to, std::error_code& error) {
  error.clear();
  // Replaces an existing file but not an existing folder. Without MOVEFILE_COPY_ALLOWED, a file
  // cannot move to another volume.
  if (MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  error = LastError();
  return false;
}

bool SetPermissionBits(const std::string& path, std::uint32_t mode, std::error_code& error) {
  error.clear();
  const std::wstring wide = SystemPath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    error = LastError();
    return false;
  }
  // Only the owner's write bit counts: 0644 clears the read-only attribute, 0444 sets it. The
  // other attributes are kept.
  const DWORD wanted =
      (mode & 0200) != 0 ? attributes & ~DWORD{FILE_ATTRIBUTE_READONLY} : attributes | FILE_ATTRIBUTE_READONLY;
  if (wanted == attributes || SetFileAttributesW(wide.c_str(), wanted)) return true;
  error = LastError();
  return false;
}

std::string CurrentFolder() {
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n == 0) return {};
    // As in RealPath, n is the length without the null when it fits, else the size needed.
    if (n < buffer.size()) {
      std::string folder = NarrowPath(std::wstring_view(buffer.data(), n));
      if (folder.back() != '/') folder += '/';
      return folder;
    }
    buffer.resize(n + 1);
  }
}

bool IsAbsolutePath(std::string_view path) { return IsWindowsAbsolutePath(path); }

// With the base "C:/work", "a" gives "C:/work/a", "/x" gives "C:/x" and "D:x" gives "D:/x". An
// absolute second path, or an empty base, gives the second path alone.
std::string JoinPath(std::string_view base, std::string_view relative) {
  if (IsWindowsAbsolutePath(relative) || base.empty()) return std::string(relative);
  const std::string program = ProgramPathForm(relative);
  const std::string folder = ProgramPathForm(base);
  // "\x" is the root of the base's drive; "C:x" read from that drive's root.
  if (program.starts_with('/')) return IsWindowsDrivePath(folder) ? folder.substr(0, 2) + program : program;
  const char letter = program.empty() ? '\0' : program[0];
  if (program.size() >= 2 && program[1] == ':' &&
      ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')))
    return program.substr(0, 2) + "/" + program.substr(2);
  return folder.ends_with('/') ? folder + program : folder + "/" + program;
}

std::string AbsolutePath(const std::string& path) {
  std::string program = ProgramPathForm(path);
  // Noted before the path is resolved, since "sub/.." names a folder but its resolved form need
  // not show it. Such paths end in a slash in the result.
  const bool folder = program.empty() || program.ends_with('/') || program == "." || program.ends_with("/.") ||
                      program == ".." || program.ends_with("/..");
  if (!IsWindowsAbsolutePath(program)) {
    const std::string here = CurrentFolder();
    // Without a working folder the path comes back still relative.
    if (here.empty()) return program;
    program = JoinPath(here, program);
  }
  std::string absolute = ProgramPathForm(LongPathForm(program));
  if (folder && absolute.back() != '/') absolute += '/';
  return absolute;
}

TFile TFile::Open(const std::string& path, Access access, std::error_code& error) {
  error.clear();
  DWORD rights = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  switch (access) {
    case Access::Read: break;
    case Access::ReadOwn:
    // ReadOwn and ReadPinned open a link as itself, so that the check after opening can refuse it;
    // the other modes follow it to its target.
    case Access::ReadPinned: flags |= FILE_FLAG_OPEN_REPARSE_POINT; break;
    case Access::Write:
      rights = GENERIC_WRITE;
      // CREATE_ALWAYS empties an existing file, while CREATE_NEW below fails if there is one.
      disposition = CREATE_ALWAYS;
      break;
    case Access::WriteNew:
      rights = GENERIC_WRITE;
      disposition = CREATE_NEW;
      break;
    case Access::ReadWrite: rights = GENERIC_READ | GENERIC_WRITE; break;
  }
  // A pinned file shares reading only: while it is open, others can neither write, rename nor
  // delete it, and opening fails if someone already has it open for writing.
  const DWORD sharing =
      access == Access::ReadPinned ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE handle = CreateFileW(SystemPath(path).c_str(), rights, sharing, nullptr, disposition, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastError();
    return {};
  }
  TFile file(reinterpret_cast<std::intptr_t>(handle));
  // Checked on the open handle, so the entry tested is the very one that would be read.
  if ((access == Access::ReadOwn || access == Access::ReadPinned) && file.Facts().Kind == PathKind::Link) {
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
  }
  return file;
}

namespace {
HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
}  // namespace

std::optional<std::size_t> TFile::Read(void* buffer, std::size_t size, std::error_code& error) {
  error.clear();
  DWORD got = 0;
  // Capped at 1 GiB to fit the 32-bit count, so a caller must expect fewer bytes than asked.
  const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
  if (ReadFile(Native(handle_), buffer, want, &got, nullptr)) return got;
  // The writer closing its end of a pipe is the normal end of the data, not an error.
  if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
  error = LastError();
  return std::nullopt;
}

// Loops until everything is written, in pieces of at most 1 GiB. On failure, part of the data may
// already be in the file.
bool TFile::Write(const void* data, std::size_t size, std::error_code& error) {
  error.clear();
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    DWORD wrote = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
    if (!WriteFile(Native(handle_), bytes, want, &wrote, nullptr)) {
      error = LastError();
      return false;
    }
    // A write that makes no progress would loop for good.
    if (wrote == 0) {
      error = ErrorOf(ERROR_WRITE_FAULT);
      return false;
    }
    bytes += wrote;
    size -= wrote;
  }
  return true;
}

// Returns the new position from the start. A negative offset may step back from Current or End,
// but a target before the start fails.
std::optional<std::uint64_t> TFile::Seek(std::int64_t offset, From from, std::error_code& error) {
  error.clear();
  const DWORD method = from == From::Start ? FILE_BEGIN : from == From::Current ? FILE_CURRENT : FILE_END;
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER at{};
  if (!SetFilePointerEx(Native(handle_), distance, &at, method)) {
    error = LastError();
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(at.QuadPart);
}

// Sets the end without moving the file position, so a position beyond the new end stays there. The
// file must be open for writing.
bool TFile::SetSize(std::uint64_t size, std::error_code& error) {
  error.clear();
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (SetFileInformationByHandle(Native(handle_), FileEndOfFileInfo, &end, sizeof end)) return true;
  error = LastError();
  return false;
}

RPathFacts TFile::Facts() const { return FactsOfHandle(Native(handle_)); }

// FlushFileBuffers needs write access, so this fails on a file opened only for reading.
bool TFile::Flush(std::error_code& error) {
  error.clear();
  if (FlushFileBuffers(Native(handle_))) return true;
  error = LastError();
  return false;
}

void TFile::Close() {
  if (handle_ != kClosed) CloseHandle(Native(handle_));
  handle_ = kClosed;
}

}  // namespace zelvar
