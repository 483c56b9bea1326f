// Restored entries put in place through folder handles: each folder below the root is
// opened as itself (a link or junction there stops the way), files are written under a
// temporary name and renamed over their target relative to their folder's handle.
#include "platform/EntryPlacement.h"

#include "core/Crc32.h"
#include "platform/AtomicFile.h"
#include "platform/win32/RelativeOpen.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace zelvar {
namespace {

constexpr std::uint32_t kFolderMode = 0040755;
constexpr std::uint32_t kFileMode = 0100644;
constexpr std::uint32_t kLinkMode = 0120777;
// FILETIME counts 100 ns steps from 1601; Unix time from 1970.
constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000LL;

std::string Reason(const std::string& what, DWORD error) { return what + ": " + SystemMessage(error); }

// A handle that closes when it leaves scope. Windows handles fit in 32 bits (the system
// keeps them so for 32-bit programs), which lets the shared class keep them as int.
class THandle {
 public:
  explicit THandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~THandle() { Reset(INVALID_HANDLE_VALUE); }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  void Reset(HANDLE handle) {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_;
};

int AsInt(HANDLE handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)); }
HANDLE AsHandle(int value) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(value)); }

constexpr ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;

// The folder that holds the entry, reached from root one component at a time and never
// through a link; missing folders are made when make is set. Invalid with error
// otherwise; a missing folder without make leaves error empty.
HANDLE OpenParent(const std::string& root, const TPlacePath& path, bool make, std::string& error) {
  error.clear();
  if (path.empty()) {
    error = "no name below the root";
    return INVALID_HANDLE_VALUE;
  }
  for (const std::string& part : path)
    if (part.empty() || part == "." || part == ".." || part.find_first_of("/\\:") != std::string::npos) {
      error = "the name \"" + part + "\" may not be written";
      return INVALID_HANDLE_VALUE;
    }
  // The root is the program's choice: a link there is followed.
  THandle folder(CreateFileW(WidePath(root).c_str(), kFolderAccess,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!folder.Valid()) {
    const DWORD code = GetLastError();
    if ((code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) || make)
      error = Reason("cannot open " + root, code);
    return INVALID_HANDLE_VALUE;
  }
  std::string reached = root;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    reached += "/" + path[i];
    DWORD code = 0;
    THandle next(
        OpenBelow(folder.Get(), path[i], kFolderAccess, make ? FILE_OPEN_IF : FILE_OPEN, FILE_DIRECTORY_FILE, code));
    RHandleFacts facts;
    if (!next.Valid() && (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) && !make)
      return INVALID_HANDLE_VALUE;
    if (!next.Valid() && code != ERROR_DIRECTORY) {
      error = Reason("cannot open " + reached, code);
      return INVALID_HANDLE_VALUE;
    }
    if (!next.Valid() || !FactsOf(next.Get(), facts) || facts.Kind != EntryKind::Folder) {
      error = reached + " is a link or a file, not a folder";
      return INVALID_HANDLE_VALUE;
    }
    folder.Reset(next.Release());
  }
  return folder.Release();
}

bool SetModified(HANDLE file, std::optional<std::int64_t> modifiedNs, const std::string& name, std::string& error) {
  if (!modifiedNs) return true;
  const std::int64_t ticks = *modifiedNs / 100 + kUnixEpochIn100ns;
  FILETIME time{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32)};
  if (SetFileTime(file, nullptr, nullptr, &time)) return true;
  error = Reason("cannot set the time of " + name, GetLastError());
  return false;
}

// Renames the opened file to name in folder; without replace only when nothing is there.
bool RenameInto(HANDLE file, HANDLE folder, const std::string& name, bool replace, std::string& error) {
  const std::wstring wide = Wide(name);
  std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + wide.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = replace ? TRUE : FALSE;
  info->RootDirectory = folder;
  info->FileNameLength = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
  std::copy(wide.begin(), wide.end(), info->FileName);
  if (SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size()))) return true;
  const DWORD code = GetLastError();
  error = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS ? name + " is already there"
                                                                    : Reason("cannot put " + name + " in place", code);
  return false;
}

}  // namespace

RPlacedState InspectPlace(const std::string& root, const TPlacePath& path) {
  RPlacedState state;
  THandle folder(OpenParent(root, path, false, state.Error));
  if (!folder.Valid()) return state;
  DWORD code = 0;
  THandle entry(OpenBelow(folder.Get(), path.back(), 0, FILE_OPEN, 0, code));
  RHandleFacts facts;
  if (!entry.Valid() || !FactsOf(entry.Get(), facts)) {
    if (entry.Valid()) code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
      state.Error = Reason("cannot examine " + path.back(), code);
    return state;
  }
  // Windows has no mode bits: the type, and write permission unless the file is read-only.
  switch (facts.Kind) {
    case EntryKind::File:
      state.Kind = EPlacedKind::File;
      state.Mode = facts.ReadOnly ? (kFileMode & ~0222u) : kFileMode;
      state.Size = facts.Size;
      break;
    case EntryKind::Folder:
      state.Kind = EPlacedKind::Folder;
      state.Mode = kFolderMode;
      break;
    case EntryKind::Link:
      state.Kind = EPlacedKind::Link;
      state.Mode = kLinkMode;
      break;
    case EntryKind::Other: state.Kind = EPlacedKind::Other; break;
  }
  return state;
}

std::optional<std::uint32_t> ChecksumAtPlace(const std::string& root, const TPlacePath& path) {
  std::string error;
  THandle folder(OpenParent(root, path, false, error));
  if (!folder.Valid()) return std::nullopt;
  DWORD code = 0;
  THandle file(OpenBelow(folder.Get(), path.back(), FILE_READ_DATA, FILE_OPEN, FILE_NON_DIRECTORY_FILE, code));
  RHandleFacts facts;
  if (!file.Valid() || !FactsOf(file.Get(), facts) || facts.Kind != EntryKind::File) return std::nullopt;
  std::uint32_t crc = 0;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) return std::nullopt;
    if (got == 0) return crc;
    crc = Crc32(crc, buffer.data(), got);
  }
}

TPlacedFile::TPlacedFile(int folder, std::string name, std::string temporary, int file)
    : folder_(folder), name_(std::move(name)), temporary_(std::move(temporary)), file_(file) {}

TPlacedFile::~TPlacedFile() {
  if (file_ != -1) {
    if (!committed_) {
      FILE_DISPOSITION_INFO disposition{TRUE};
      SetFileInformationByHandle(AsHandle(file_), FileDispositionInfo, &disposition, sizeof disposition);
    }
    CloseHandle(AsHandle(file_));
  }
  CloseHandle(AsHandle(folder_));
}

std::unique_ptr<TPlacedFile> TPlacedFile::Begin(const std::string& root, const TPlacePath& path, std::string& error) {
  THandle folder(OpenParent(root, path, true, error));
  if (!folder.Valid()) return nullptr;
  const std::string temporary = TemporaryNameBeside(path.back());
  DWORD code = 0;
  HANDLE file = OpenBelow(folder.Get(), temporary, GENERIC_WRITE | DELETE, FILE_CREATE, FILE_NON_DIRECTORY_FILE, code);
  if (file == INVALID_HANDLE_VALUE) {
    error = Reason("cannot create a temporary file for " + path.back(), code);
    return nullptr;
  }
  return std::unique_ptr<TPlacedFile>(new TPlacedFile(AsInt(folder.Release()), path.back(), temporary, AsInt(file)));
}

bool TPlacedFile::Write(const char* data, std::size_t size, std::string& error) {
  while (size > 0) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!WriteFile(AsHandle(file_), data, chunk, &written, nullptr) || written == 0) {
      error = Reason("cannot write " + name_, GetLastError());
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool TPlacedFile::Commit(std::uint32_t mode, std::optional<std::int64_t> modifiedNs, bool replace, std::string& error) {
  HANDLE file = AsHandle(file_);
  if (!SetModified(file, modifiedNs, name_, error)) return false;
  if (!FlushFileBuffers(file)) {
    error = Reason("cannot flush " + name_, GetLastError());
    return false;
  }
  if (!RenameInto(file, AsHandle(folder_), name_, replace, error)) return false;
  committed_ = true;
  // A file without any write permission comes back read-only, as Windows keeps it.
  if ((mode & 0222) == 0) {
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
      basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
      SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
    }
  }
  return true;
}

// Links are not put back on Windows: making one needs a right most users lack, and only
// a path-based call exists for it, which a swapped folder could lead astray.
bool PlaceLink(const std::string&, const TPlacePath& path, const std::string&, std::optional<std::int64_t>, bool,
               std::string& error) {
  error = "the link " + (path.empty() ? std::string() : path.back()) + " is not restored on Windows";
  return false;
}

bool PlaceFolder(const std::string& root, const TPlacePath& path, std::string& error) {
  THandle folder(OpenParent(root, path, true, error));
  if (!folder.Valid()) return false;
  DWORD code = 0;
  THandle made(OpenBelow(folder.Get(), path.back(), FILE_LIST_DIRECTORY, FILE_OPEN_IF, FILE_DIRECTORY_FILE, code));
  RHandleFacts facts;
  if (made.Valid() && FactsOf(made.Get(), facts) && facts.Kind == EntryKind::Folder) return true;
  error = path.back() + " cannot be made a folder";
  return false;
}

}  // namespace zelvar
