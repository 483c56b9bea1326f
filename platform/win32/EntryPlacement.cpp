// Restored entries put in place through folder handles: each folder below the root is
// opened as itself (a link or junction there stops the way), files are written under a
// temporary name and renamed over their target relative to their folder's handle.
#include "platform/EntryPlacement.h"

#include "core/Crc32.h"
#include "platform/AtomicFile.h"
#include "platform/EntryPlacementNative.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/TemporaryName.h"
#include "platform/win32/FileAttributes.h"
#include "platform/win32/RelativeOpen.h"
#include "platform/win32/WideText.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace zelvar {

namespace placement {
namespace {

// The flag beside the text tells a full disk apart from other failures; both Windows codes for it
// count.
RPlaceError Reason(const std::string& what, DWORD code) {
  return {what + ": " + SystemMessage(code), code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL};
}

// One plain name and nothing else: separators would reach into another folder, and a colon would
// name an alternate data stream of a file.
bool SafeName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

bool Missing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

}  // namespace

constexpr ACCESS_MASK kFolderAccess =
    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD;

// The root itself may be a link, as it is opened by path and followed; only the folders below it
// must be real ones. Backup semantics are needed for CreateFileW to open a folder at all.
THandle OpenRoot(const std::string& root, bool make, RPlaceError& error) {
  const auto open = [&] {
    return CreateFileW(WidePath(root).c_str(), kFolderAccess, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  };
  HANDLE folder = open();
  if (folder == INVALID_HANDLE_VALUE && make && Missing(GetLastError())) {
    // A missing cache folder, say: made with its parents.
    if (std::error_code made; !CreateFolders(root, made)) {
      error = Reason("cannot make the folder " + root, static_cast<DWORD>(made.value()));
      return kNoHandle;
    }
    folder = open();
  }
  if (folder == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // A missing root without make gives no handle and leaves the error untouched, so the caller
    // can tell "not there" from "could not be opened".
    if (!Missing(code) || make) error = Reason("cannot open " + root, code);
    return kNoHandle;
  }
  return reinterpret_cast<THandle>(folder);
}

// Opens one folder relative to its parent's handle, making it if asked. The returned handle
// belongs to the caller. Without make, a missing folder gives kNoHandle and no error.
THandle OpenFolderBelow(THandle parent, const std::string& name, const std::string& shown, bool make, bool& made,
                        RPlaceError& error) {
  made = false;
  if (!SafeName(name)) {
    error = {"the name \"" + name + "\" may not be written", false};
    return kNoHandle;
  }
  const HANDLE at = reinterpret_cast<HANDLE>(parent);
  DWORD code = 0;
  HANDLE next = OpenBelow(at, name, kFolderAccess, FILE_OPEN, FILE_DIRECTORY_FILE, code);
  if (next == INVALID_HANDLE_VALUE && Missing(code)) {
    if (!make) return kNoHandle;
    next = OpenBelow(at, name, kFolderAccess, FILE_CREATE, FILE_DIRECTORY_FILE, code);
    made = next != INVALID_HANDLE_VALUE;
    // Something else made the folder between the two calls: open that one, and leave made false
    // because it is not ours.
    if (next == INVALID_HANDLE_VALUE && code == ERROR_FILE_EXISTS)
      next = OpenBelow(at, name, kFolderAccess, FILE_OPEN, FILE_DIRECTORY_FILE, code);
  }
  RHandleFacts facts;
  // A junction or folder link also opens as a directory, so the kind decides whether the way may
  // go on.
  if (next != INVALID_HANDLE_VALUE && FactsOf(next, facts) && facts.Kind == EntryKind::Folder)
    return reinterpret_cast<THandle>(next);
  if (next != INVALID_HANDLE_VALUE) CloseHandle(next);
  // The handle is closed by now, and its value only tells that something was opened but was no
  // real folder.
  error = next != INVALID_HANDLE_VALUE || code == ERROR_DIRECTORY
              ? RPlaceError{shown + " is a link or a file, not a folder", false}
              : Reason(make ? "cannot make the folder " + shown : "cannot open " + shown, code);
  return kNoHandle;
}

void CloseHandleOf(THandle handle) {
  if (handle != kNoHandle) CloseHandle(reinterpret_cast<HANDLE>(handle));
}

bool RemoveEmptyFolder(THandle parent, const std::string& name) {
  DWORD code = 0;
  HANDLE folder = OpenBelow(reinterpret_cast<HANDLE>(parent), name, DELETE | FILE_LIST_DIRECTORY, FILE_OPEN,
                            FILE_DIRECTORY_FILE, code);
  if (folder == INVALID_HANDLE_VALUE) return false;
  FILE_DISPOSITION_INFO disposition{TRUE};
  // The system refuses to mark a folder that still has entries, so no separate check for emptiness
  // is needed. The folder goes when the handle is closed.
  const bool removed = SetFileInformationByHandle(folder, FileDispositionInfo, &disposition, sizeof disposition) != 0;
  CloseHandle(folder);
  return removed;
}

}  // namespace placement

using namespace placement;

namespace {

constexpr std::uint32_t kFolderMode = 0040755;
constexpr std::uint32_t kFileMode = 0100644;
constexpr std::uint32_t kLinkMode = 0120777;
// FILETIME counts 100 ns steps from 1601; Unix time from 1970.
constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000LL;

HANDLE AsHandle(THandle value) { return reinterpret_cast<HANDLE>(value); }

bool SetModified(HANDLE file, std::optional<std::int64_t> modifiedNs, const std::string& name, RPlaceError& error) {
  if (!modifiedNs) return true;
  // Nanoseconds become 100 ns steps, then shift to the 1601 start: 1000000000 ns, one second after
  // 1970 began, gives 10000000 steps plus the offset. Anything below 100 ns is lost.
  const std::int64_t ticks = *modifiedNs / 100 + kUnixEpochIn100ns;
  FILETIME time{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32)};
  if (SetFileTime(file, nullptr, nullptr, &time)) return true;
  error = Reason("cannot set the time of " + name, GetLastError());
  return false;
}

// Renames the opened file to name in folder; without replace only when nothing is there.
// The native call, as SetFileInformationByHandle(FileRenameInfo) refuses a root folder
// handle on some systems (Wine among them) that the native one takes.
bool RenameInto(HANDLE file, HANDLE folder, const std::string& name, bool replace, RPlaceError& error) {
  const std::wstring wide = Wide(name);
  // The struct already holds one character of the name, so this has room to spare. FileNameLength
  // below counts bytes, not characters: "a.txt" gives 10.
  std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + wide.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = replace ? TRUE : FALSE;
  info->RootDirectory = folder;
  info->FileNameLength = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
  std::copy(wide.begin(), wide.end(), info->FileName);
  IO_STATUS_BLOCK io{};
  const NTSTATUS status = NtSetInformationFile(file, &io, info, static_cast<ULONG>(buffer.size()),
                                               static_cast<FILE_INFORMATION_CLASS>(10));  // FileRenameInformation
  // A negative NTSTATUS is a failure; zero and positive values are successes.
  if (status >= 0) return true;
  const DWORD code = RtlNtStatusToDosError(status);
  error = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS ? RPlaceError{name + " is already there", false}
                                                                    : Reason("cannot put " + name + " in place", code);
  return false;
}

bool DeleteOpened(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

}  // namespace

// Describes the entry without following a link. Nothing there leaves the state as it was
// constructed with no error, while any other failure fills Error.
RPlacedState TPlaceRoot::Inspect(const TPlacePath& path) {
  RPlacedState state;
  RPlaceError error;
  const THandle folder = ParentOf(path, false, error);
  state.Error = error.Text;
  if (folder == kNoHandle) return state;
  DWORD code = 0;
  // No access rights and no type option are asked for, so files and folders both open and only
  // their facts can be read.
  HANDLE entry = OpenBelow(AsHandle(folder), path.back(), 0, FILE_OPEN, 0, code);
  RHandleFacts facts;
  const bool known = entry != INVALID_HANDLE_VALUE && FactsOf(entry, facts);
  if (entry != INVALID_HANDLE_VALUE) {
    // Read before CloseHandle, which could overwrite the code.
    if (!known) code = GetLastError();
    CloseHandle(entry);
  }
  if (!known) {
    if (!Missing(code)) state.Error = Reason("cannot examine " + path.back(), code).Text;
    return state;
  }
  // Windows has no mode bits: the type, and write permission unless the file is read-only.
  switch (facts.Kind) {
    case EntryKind::File:
      state.Kind = EPlacedKind::File;
      // Clearing the three write bits turns 0100644 into 0100444.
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

// Gives a value only for a regular file read to its end; a missing entry, another kind or a read
// error gives nullopt.
std::optional<std::uint32_t> TPlaceRoot::Checksum(const TPlacePath& path) {
  RPlaceError error;
  const THandle folder = ParentOf(path, false, error);
  if (folder == kNoHandle) return std::nullopt;
  DWORD code = 0;
  HANDLE file = OpenBelow(AsHandle(folder), path.back(), FILE_READ_DATA, FILE_OPEN, FILE_NON_DIRECTORY_FILE, code);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  RHandleFacts facts;
  std::optional<std::uint32_t> crc;
  if (FactsOf(file, facts) && facts.Kind == EntryKind::File) {
    std::uint32_t sum = 0;
    std::vector<char> buffer(1 << 16);
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) break;
      // Zero bytes read is the end of the file, the only place where the sum is accepted. A failed
      // read leaves the loop without one, so a partial sum never gets out. An empty file gives 0.
      if (got == 0) {
        crc = sum;
        break;
      }
      sum = Crc32(sum, buffer.data(), got);
    }
  }
  CloseHandle(file);
  return crc;
}

// Starts a new file under a temporary name in its final folder, so the later rename stays within
// that folder. The target is not touched until Place. Missing folders on the way are asked for,
// and may remain if a later step fails.
std::unique_ptr<TPlacedFile> TPlaceRoot::Begin(const TPlacePath& path, RPlaceError& error) {
  const THandle folder = ParentOf(path, true, error);
  if (folder == kNoHandle) return nullptr;
  if (!SafeName(path.back())) {
    error = {"the name \"" + path.back() + "\" may not be written", false};
    return nullptr;
  }
  const std::string temporary = TemporaryNameBeside(path.back());
  DWORD code = 0;
  // FILE_CREATE fails rather than opening a file that has this name already. DELETE access is
  // needed twice: for the rename, and for removing the temporary file when it is abandoned.
  HANDLE file =
      OpenBelow(AsHandle(folder), temporary, GENERIC_WRITE | DELETE, FILE_CREATE, FILE_NON_DIRECTORY_FILE, code);
  if (file == INVALID_HANDLE_VALUE) {
    error = Reason("cannot create a temporary file for " + path.back(), code);
    return nullptr;
  }
  // The folder handle is only lent: TPlacedFile does not close it, and it must stay open until
  // Place has used it.
  return std::unique_ptr<TPlacedFile>(new TPlacedFile(folder, path.back(), temporary, reinterpret_cast<THandle>(file)));
}

// Links are not put back on Windows: making one needs a right most users lack, and only
// a path-based call exists for it, which a swapped folder could lead astray.
bool TPlaceRoot::PlaceLink(const TPlacePath& path, const std::string&, std::optional<std::int64_t>, bool,
                           RPlaceError& error) {
  error = {"the link " + (path.empty() ? std::string() : path.back()) + " is not restored on Windows", false};
  return false;
}

bool TPlaceRoot::PlaceFolder(const TPlacePath& path, RPlaceError& error) {
  return Folder(path, path.size(), true, error) != kNoHandle;
}

// Removes temporary files whose process has ended, in this one folder and not below it, and
// returns the names removed. A file that cannot be opened or deleted is passed over.
std::vector<std::string> TPlaceRoot::SweepStaleTemporaries(const TPlacePath& folderPath) {
  std::vector<std::string> removed;
  RPlaceError error;
  const THandle folder = Folder(folderPath, folderPath.size(), false, error);
  if (folder == kNoHandle) return removed;
  std::vector<std::string> stale;
  const std::int64_t self = CurrentProcessId();
  std::vector<std::uint64_t> buffer(64 * 1024 / sizeof(std::uint64_t));  // aligned for the records
  // The restart class begins the listing at its first entry. The loop then switches to the plain
  // class, which continues from there; keeping the first one would read the same entries forever.
  FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
  while (GetFileInformationByHandleEx(AsHandle(folder), kind, buffer.data(), static_cast<DWORD>(buffer.size() * 8))) {
    kind = FileIdBothDirectoryInfo;
    const auto* bytes = reinterpret_cast<const char*>(buffer.data());
    for (;;) {
      const auto* record = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes);
      const std::string name = Narrow(std::wstring_view(record->FileName, record->FileNameLength / sizeof(wchar_t)));
      const std::int64_t owner = TemporaryOwner(name, {});
      // For a reparse point, this record carries the reparse tag in EaSize.
      const DWORD tag = (record->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? record->EaSize : 0;
      // A name without an owner, this process's own files and those of a running process stay.
      // Links and folders stay too, whatever their name.
      if (owner > 0 && owner != self && KindOfAttributes(record->FileAttributes, tag) == EntryKind::File &&
          !ProcessExists(owner))
        stale.push_back(name);
      // Records vary in length and are chained by byte offsets; zero marks the last one in the
      // buffer, not the end of the listing.
      if (record->NextEntryOffset == 0) break;
      bytes += record->NextEntryOffset;
    }
  }
  // Deletion waits until the listing is finished, so it cannot disturb the enumeration on the same
  // handle.
  for (const std::string& name : stale) {
    DWORD code = 0;
    HANDLE file = OpenBelow(AsHandle(folder), name, DELETE, FILE_OPEN, FILE_NON_DIRECTORY_FILE, code);
    if (file == INVALID_HANDLE_VALUE) continue;
    if (DeleteOpened(file)) removed.push_back(name);
    CloseHandle(file);
  }
  return removed;
}

namespace placement {

// Moves a file between two opened folders without replacing anything: if toName exists, the move
// fails and the entry stays where it was. Folders are refused by the open call.
bool MoveEntry(THandle from, const std::string& name, THandle to, const std::string& toName, RPlaceError& error) {
  if (!SafeName(name) || !SafeName(toName)) {
    error = {"the name \"" + (SafeName(name) ? toName : name) + "\" may not be used", false};
    return false;
  }
  DWORD code = 0;
  HANDLE entry =
      OpenBelow(AsHandle(from), name, DELETE | FILE_READ_ATTRIBUTES, FILE_OPEN, FILE_NON_DIRECTORY_FILE, code);
  if (entry == INVALID_HANDLE_VALUE) {
    error = Reason("cannot open " + name, code);
    return false;
  }
  const bool moved = RenameInto(entry, AsHandle(to), toName, false, error);
  CloseHandle(entry);
  return moved;
}

bool RemoveFileEntry(THandle parent, const std::string& name, RPlaceError& error) {
  if (!SafeName(name)) {
    error = {"the name \"" + name + "\" may not be used", false};
    return false;
  }
  DWORD code = 0;
  HANDLE entry = OpenBelow(AsHandle(parent), name, DELETE, FILE_OPEN, FILE_NON_DIRECTORY_FILE, code);
  if (entry == INVALID_HANDLE_VALUE) {
    error = Reason("cannot open " + name, code);
    return false;
  }
  const bool removed = DeleteOpened(entry);
  // The reason is fetched before CloseHandle can change it.
  if (!removed) error = Reason("cannot remove " + name, GetLastError());
  CloseHandle(entry);
  return removed;
}

}  // namespace placement

// Copies a regular file through a temporary one and never replaces an existing target. The error
// must come in empty, because its text is what tells a finished copy loop from a broken one.
bool TPlaceRoot::Copy(const TPlacePath& from, const TPlacePath& to, RPlaceError& error) {
  const THandle folder = ParentOf(from, false, error);
  if (folder == kNoHandle) {
    // No handle and no text means a folder on the way is missing, so the failure gets its words
    // here.
    if (error.Text.empty()) error.Text = "the folder of " + from.back() + " is not there";
    return false;
  }
  DWORD code = 0;
  HANDLE source = OpenBelow(AsHandle(folder), from.back(), FILE_READ_DATA | FILE_READ_ATTRIBUTES, FILE_OPEN,
                            FILE_NON_DIRECTORY_FILE, code);
  if (source == INVALID_HANDLE_VALUE) {
    error = Reason("cannot open " + from.back(), code);
    return false;
  }
  RHandleFacts facts;
  std::unique_ptr<TPlacedFile> file;
  // Checked on the opened handle, so the kind belongs to the very file that is read afterwards.
  if (!FactsOf(source, facts) || facts.Kind != EntryKind::File) {
    error = {from.back() + " is not a regular file", false};
  } else if ((file = Begin(to, error))) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
        error = Reason("cannot read " + from.back(), GetLastError());
        break;
      }
      // Both the end of the source and a failed write leave the loop; only the failure has filled
      // the error.
      if (got == 0 || !file->Write(buffer.data(), got, error)) break;
    }
  }
  CloseHandle(source);
  // On an early return, the destructor of file deletes the half-written temporary.
  if (!file || !error.Text.empty()) return false;
  const std::uint32_t mode = facts.ReadOnly ? (kFileMode & ~0222u) : kFileMode;
  // Finish comes first because it sets the time through the handle that Place closes.
  return file->Finish(mode, facts.ModifiedNs, error) && file->Place(false, error);
}

TPlacedFile::TPlacedFile(THandle folder, std::string name, std::string temporary, THandle file)
    : folder_(folder), name_(std::move(name)), temporary_(std::move(temporary)), file_(file) {}

// Abandoning the object is the way to cancel: until Place succeeds, the temporary file is deleted
// through its own handle, whatever step failed.
TPlacedFile::~TPlacedFile() {
  if (file_ == kNoHandle) return;
  if (!placed_) DeleteOpened(AsHandle(file_));
  CloseHandle(AsHandle(file_));
}

bool TPlacedFile::Write(const char* data, std::size_t size, RPlaceError& error) {
  while (size > 0) {
    DWORD written = 0;
    // WriteFile counts in 32 bits, so large data goes in pieces of at most 1 GiB: 3 GiB takes
    // three full writes.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!WriteFile(AsHandle(file_), data, chunk, &written, nullptr)) {
      error = Reason("cannot write " + name_, GetLastError());
      return false;
    }
    // A successful call that wrote nothing would otherwise repeat forever.
    if (written == 0) {
      error = {"cannot write " + name_ + ": the system wrote nothing", false};
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

// The handle stays open until the file is put in place: the rename goes through it.
bool TPlacedFile::Finish(std::uint32_t mode, std::optional<std::int64_t> modifiedNs, RPlaceError& error) {
  // Only remembered here; Place applies it after the rename.
  mode_ = mode;
  return SetModified(AsHandle(file_), modifiedNs, name_, error);
}

bool TPlacedFile::Place(bool replace, RPlaceError& error) {
  const HANDLE file = AsHandle(file_);
  // On failure the handle stays open and placed_ false, so the destructor still removes the
  // temporary file.
  if (!RenameInto(file, AsHandle(folder_), name_, replace, error)) return false;
  // From now on the handle stands for the file under its final name, which the destructor must not
  // delete.
  placed_ = true;
  // A file without any write permission comes back read-only, as Windows keeps it.
  if ((mode_ & 0222) == 0) {
    // Set only now, since Windows refuses to delete a read-only file and an abandoned temporary
    // would stay behind. The current values are read first so that the times set by Finish are
    // written back unchanged. A failure here does not undo the placement.
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
      basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
      SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
    }
  }
  CloseHandle(file);
  // Tells the destructor that nothing is left to close; Write and Finish must not be called after
  // this.
  file_ = kNoHandle;
  return true;
}

}  // namespace zelvar
