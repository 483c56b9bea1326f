/*
 * Lists folders and examines single paths through the Win32 find functions, which report a link as
 * itself. OpenFolder checks what a path is before it starts a listing, and the reader owns the
 * resulting Handle until Close or a move. Next hands out one entry per call, starting with the one
 * the opening call already fetched. The path functions further down share the same helpers but
 * need no open reader.
 */
#include "platform/DirectoryWalker.h"

#include "core/FolderPath.h"
#include "platform/WindowsPathForm.h"
#include "platform/win32/FileAttributes.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace zelvar {
namespace {

struct Handle {
  std::string folder;  // with the separator
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data{};
  bool pending = true;  // data holds the first entry, not yet given out
};

std::string WithSeparator(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

Handle* AsHandle(void* handle) { return static_cast<Handle*>(handle); }

// Widened before the shift, as shifting a 32-bit value by 32 is undefined: high 1 and low 5 give
// 4294967301.
std::int64_t SizeOfData(DWORD high, DWORD low) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

// Attributes and reparse tag of the entry itself, never of what a link names.
bool EntryData(const std::string& path, WIN32_FIND_DATAW& data) {
  // Trailing separators have to go, because the find call fails on a path that ends in one.
  HANDLE find = FindFirstFileExW(WidePath(WithoutTrailingSeparators(path)).c_str(), FindExInfoBasic, &data,
                                 FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

EntryKind KindOfData(const WIN32_FIND_DATAW& data) {
  // dwReserved0 holds the reparse tag only when the reparse attribute is set; otherwise its
  // content means nothing, so 0 is passed.
  return KindOfAttributes(data.dwFileAttributes,
                          (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? data.dwReserved0 : 0);
}

bool IsDriveRoot(const std::string& path) {
  // "C:" and "C:/" fit in three characters, while "C:/a" already has four.
  const std::string program = ProgramPathForm(WithoutTrailingSeparators(path));
  return IsWindowsDrivePath(program) && program.size() <= 3;
}

// The reason a folder was not read, unless it is simply not there to read: gone, no
// folder, or a name no folder can have.
std::error_code ReadErrorOf(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return {};
    default: return WindowsError(error);
  }
}

struct ROpened {
  Handle* Folder = nullptr;
  std::error_code Error;
};

ROpened OpenFolder(const std::string& path, bool refuseLink) {
  if (path.empty()) return {};
  const std::string folder = WithoutTrailingSeparators(ProgramPathForm(path));
  // A drive root has no entry in a parent folder, so the find call cannot examine it and the check
  // is skipped.
  if (!IsDriveRoot(folder)) {
    WIN32_FIND_DATAW self{};
    if (!EntryData(folder, self)) return {nullptr, ReadErrorOf(GetLastError())};
    const EntryKind kind = KindOfData(self);
    // A link passes unless refuseLink is set; anything else must be a folder. Refusal gives
    // neither a folder nor an error.
    if (kind == EntryKind::Link ? refuseLink : kind != EntryKind::Folder) return {};
  }
  auto* h = new Handle{WithSeparator(folder)};
  h->find = FindFirstFileExW(WidePath(h->folder + "*").c_str(), FindExInfoBasic, &h->data, FindExSearchNameMatch,
                             nullptr, FIND_FIRST_EX_LARGE_FETCH);
  // An empty folder may list nothing at all, not even "." and "..".
  if (h->find == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // These two codes mean an empty listing: the Handle is kept with no find handle, so the folder
    // counts as opened and Next ends at once.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES) {
      delete h;
      return {nullptr, ReadErrorOf(error)};
    }
  }
  h->pending = h->find != INVALID_HANDLE_VALUE;
  return {h, {}};
}

}  // namespace

TDirectoryReader TDirectoryReader::Open(const std::string& path, StartLink startLink) {
  const ROpened opened = OpenFolder(path, startLink == StartLink::Refuse);
  return TDirectoryReader(opened.Folder, opened.Error);
}

TDirectoryReader::TDirectoryReader(TDirectoryReader&& other) noexcept
    : handle_(other.handle_), readError_(other.readError_) {
  // Ownership moves with the pointer; left in place, both destructors would free the same Handle.
  other.handle_ = nullptr;
}

TDirectoryReader& TDirectoryReader::operator=(TDirectoryReader&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    readError_ = other.readError_;
    other.handle_ = nullptr;
  }
  return *this;
}

TDirectoryReader::~TDirectoryReader() { Close(); }

void TDirectoryReader::Close() {
  if (Handle* h = AsHandle(handle_)) {
    if (h->find != INVALID_HANDLE_VALUE) FindClose(h->find);
    delete h;
    handle_ = nullptr;
  }
}

bool TDirectoryReader::Next(RDirEntry& entry) {
  Handle* h = AsHandle(handle_);
  if (h == nullptr || h->find == INVALID_HANDLE_VALUE) return false;
  for (;;) {
    if (!h->pending && !FindNextFileW(h->find, &h->data)) {
      // Only "no more files" is the end; anything else cut the listing short.
      const DWORD error = GetLastError();
      if (error != ERROR_NO_MORE_FILES) readError_ = ReadErrorOf(error);
      return false;
    }
    h->pending = false;
    const wchar_t* name = h->data.cFileName;
    // Skips "." and ".." only; a name such as ".git" or "..a" goes on to the caller.
    if (name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'))) continue;
    entry.Name = Narrow(name);
    entry.Kind = KindOfData(h->data);
    // The listing carries the size: no second query.
    entry.Size = entry.Kind == EntryKind::File ? SizeOfData(h->data.nFileSizeHigh, h->data.nFileSizeLow) : 0;
    return true;
  }
}

TDirectoryReader TDirectoryReader::OpenChild(std::string_view name) const {
  Handle* h = AsHandle(handle_);
  // A child is exactly one name: a separator or ".." would lead out of this folder, so the result
  // is an empty reader.
  if (h == nullptr || name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." ||
      name == "..")
    return {};
  const ROpened opened = OpenFolder(h->folder + std::string(name), true);
  return TDirectoryReader(opened.Folder, opened.Error);
}

std::int64_t TDirectoryReader::SizeOf(RDirEntry& entry) const {
  // A negative size means not known yet. Next fills in a size of zero or more, so its entries
  // return here.
  if (entry.Size >= 0) return entry.Size;
  // Stored before the query, so a failed one leaves 0 and is not repeated.
  entry.Size = 0;
  Handle* h = AsHandle(handle_);
  WIN32_FIND_DATAW data{};
  if (h != nullptr && entry.Kind == EntryKind::File && EntryData(h->folder + entry.Name, data) &&
      KindOfData(data) == EntryKind::File)
    entry.Size = SizeOfData(data.nFileSizeHigh, data.nFileSizeLow);
  return entry.Size;
}

PathKind KindOfPath(const std::string& path) {
  if (path.empty()) return PathKind::Missing;
  if (IsDriveRoot(path)) return FolderExistsFollowing(path) ? PathKind::Folder : PathKind::Missing;
  WIN32_FIND_DATAW data{};
  if (!EntryData(path, data)) return PathKind::Missing;
  switch (KindOfData(data)) {
    case EntryKind::File: return PathKind::File;
    case EntryKind::Folder: return PathKind::Folder;
    case EntryKind::Link: return PathKind::Link;
    case EntryKind::Other: break;
  }
  return PathKind::Other;
}

bool FolderExistsFollowing(const std::string& path) {
  if (path.empty()) return false;
  // The separator at the end makes the system look through a link at the folder it names, unlike
  // EntryData.
  const DWORD attributes = GetFileAttributesW(WidePath(WithSeparator(ProgramPathForm(path))).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::int64_t FileSizeOf(const std::string& path) {
  WIN32_FIND_DATAW data{};
  // -1 stands for nothing found, while a folder or link that exists gives 0.
  if (path.empty() || !EntryData(path, data)) return -1;
  return KindOfData(data) == EntryKind::File ? SizeOfData(data.nFileSizeHigh, data.nFileSizeLow) : 0;
}

bool IsMountPoint(const std::string& folder) {
  if (folder.empty()) return false;
  // A drive root, or a folder where a volume is mounted.
  wchar_t volume[MAX_PATH + 1] = {};
  const std::wstring path = WidePath(WithSeparator(ProgramPathForm(folder)));
  if (!GetVolumePathNameW(path.c_str(), volume, MAX_PATH)) return false;
  // The system returns the root of the volume holding the path, so the two keys match only when
  // the folder is that root. For D:/data on an ordinary drive it returns D:\, which differs.
  return WindowsPathKey(Narrow(volume)) == WindowsPathKey(Narrow(path));
}

}  // namespace zelvar
