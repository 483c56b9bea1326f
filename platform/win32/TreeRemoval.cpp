// Removal relative to opened folder handles: every name is opened below its parent's
// handle (the system's own relative open), a link is opened as itself and never entered,
// and each folder opened is compared by volume and file id with what its listing saw.
#include "platform/TreeRemoval.h"

#include "platform/win32/FileAttributes.h"
#include "platform/win32/RelativeOpen.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <vector>

namespace zelvar {
namespace {

// Fixed English texts: the report is read by programs as well as people, whatever the locale.
std::string ReasonOf(DWORD error) {
  // Each text stands for an outcome a reader can act on, and the two kinds of lock share one.
  switch (error) {
    case ERROR_ACCESS_DENIED: return "permission denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "in use";
    case ERROR_WRITE_PROTECT: return "read-only file system";
    case ERROR_DIR_NOT_EMPTY: return "folder not empty";
    case ERROR_FILENAME_EXCED_RANGE: return "name too long";
    // An unlisted code keeps its number, so 1117 reads "system error 1117".
    default: return "system error " + std::to_string(error);
  }
}

// Sorts system errors into outcomes, so callers can pass on an open or delete result directly.
// ERROR_SUCCESS gives the default status, and an entry that no longer exists is Gone, without a
// reason text, rather than Failed.
RRemovalStatus StatusOf(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS: return {};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return {ERemovalOutcome::Gone, {}};
    case ERROR_DIRECTORY:  // a file where a folder was
    case ERROR_NOT_A_REPARSE_POINT: return {ERemovalOutcome::Changed, "changed since the scan"};
    case ERROR_DIR_NOT_EMPTY: return {ERemovalOutcome::NotEmpty, ReasonOf(error)};
    default: return {ERemovalOutcome::Failed, ReasonOf(error)};
  }
}

// For checks made after a successful open, where the system has no error code to translate.
const RRemovalStatus kChanged{ERemovalOutcome::Changed, "changed since the scan"};

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

using RFacts = RHandleFacts;

// What the open itself insists on. Any sets no option, so files, folders and links are all
// accepted and the caller must look at the kind.
enum class Want { Folder, NotFolder, Any };

// FILE_OPEN opens only what exists, so a name that has vanished is an error and never creates an
// entry.
HANDLE OpenBelow(HANDLE parent, std::string_view name, ACCESS_MASK access, Want want, DWORD& error) {
  return zelvar::OpenBelow(parent, name, access, FILE_OPEN,
                           want == Want::Folder      ? FILE_DIRECTORY_FILE
                           : want == Want::NotFolder ? FILE_NON_DIRECTORY_FILE
                                                     : 0,
                           error);
}

// Where the system has them: the name goes at once, even while an indexer or a virus
// scanner holds the file open (so its folder can go too), and a read-only file goes as
// on Linux. Older systems and file systems without them refuse the request.
constexpr DWORD kDispositionDelete = 0x1, kDispositionPosix = 0x2, kDispositionIgnoreReadOnly = 0x10;
struct RDispositionEx {
  DWORD Flags;
};
// The class's number on Windows 10 1607 and later; the headers name it only for builds
// that need those systems.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

bool SetBasicAttributes(HANDLE handle, DWORD attributes) {
  FILE_BASIC_INFO basic{};  // times of 0 are left as they are
  basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0;
}

DWORD MarkForDeletion(HANDLE handle) {
  RDispositionEx extended{kDispositionDelete | kDispositionPosix | kDispositionIgnoreReadOnly};
  if (SetFileInformationByHandle(handle, kFileDispositionInfoEx, &extended, sizeof extended)) return ERROR_SUCCESS;
  FILE_DISPOSITION_INFO disposition{TRUE};
  if (SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition)) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  FILE_BASIC_INFO basic{};
  if (error != ERROR_ACCESS_DENIED || !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
      (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) == 0)
    return error;
  // The read-only bit cleared through the same handle, and put back if the entry stays.
  if (!SetBasicAttributes(handle, basic.FileAttributes & ~FILE_ATTRIBUTE_READONLY)) return error;
  if (SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition)) return ERROR_SUCCESS;
  const DWORD again = GetLastError();
  SetBasicAttributes(handle, basic.FileAttributes);
  return again;
}

// Marks an opened entry for deletion; it goes when the handle closes.
DWORD DeleteOpened(HANDLE handle) {
  const DWORD error = MarkForDeletion(handle);
  CloseHandle(handle);
  return error;
}

// Opened to be deleted, with the right to clear its read-only bit where the system lets.
HANDLE OpenForDeletion(HANDLE parent, std::string_view name, Want want, DWORD& error) {
  HANDLE handle = OpenBelow(parent, name, DELETE | FILE_WRITE_ATTRIBUTES, want, error);
  if (handle == INVALID_HANDLE_VALUE && error == ERROR_ACCESS_DENIED)
    handle = OpenBelow(parent, name, DELETE, want, error);
  return handle;
}

}  // namespace

// Opens the folder where a removal starts; everything below it is then reached by name relative to
// its handle. An empty path makes no system call and is reported as Gone.
TRemovalFolder TRemovalFolder::OpenRoot(const std::string& path, RRemovalStatus& status) {
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all. Sharing read, write
  // and delete keeps this handle from blocking others, including the deletion of the folder while
  // it is open.
  HANDLE handle = path.empty()
                      ? INVALID_HANDLE_VALUE
                      : CreateFileW(WidePath(path).c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // For an empty path GetLastError would still hold the code of some earlier call, so a fixed one
  // is used.
  status = StatusOf(handle == INVALID_HANDLE_VALUE ? (path.empty() ? ERROR_PATH_NOT_FOUND : GetLastError()) : 0);
  return TRemovalFolder(handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle));
}

// Setting -1 makes a second Close do nothing.
void TRemovalFolder::Close() {
  if (handle_ >= 0) CloseHandle(AsHandle(handle_));
  handle_ = -1;
}

// Replaces entries with the folder's content, without "." and "..". If a read fails midway, the
// entries gathered so far stay in the vector beside the error status.
RRemovalStatus TRemovalFolder::List(std::vector<RRemovalEntry>& entries) const {
  entries.clear();
  BY_HANDLE_FILE_INFORMATION self{};
  // The directory records carry a file id but no volume, so the serial number is taken from the
  // folder itself.
  if (!GetFileInformationByHandle(AsHandle(handle_), &self)) return StatusOf(GetLastError());
  // 65536 / 8 gives 8192 elements, passed below as 8192 * 8 = 65536 bytes.
  std::vector<std::uint64_t> buffer(64 * 1024 / sizeof(std::uint64_t));  // aligned for the records
  // The restart class begins at the first entry, so listing the same handle again gives the whole
  // folder.
  FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
  for (;;) {
    if (!GetFileInformationByHandleEx(AsHandle(handle_), kind, buffer.data(), static_cast<DWORD>(buffer.size() * 8))) {
      // Running out of entries is the normal end of the loop and counts as success.
      const DWORD error = GetLastError();
      return error == ERROR_NO_MORE_FILES ? RRemovalStatus{} : StatusOf(error);
    }
    // Later calls must continue from the last position; with the restart class the first batch
    // would come back forever.
    kind = FileIdBothDirectoryInfo;
    const auto* bytes = reinterpret_cast<const char*>(buffer.data());
    for (;;) {
      const auto* record = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes);
      // FileNameLength counts bytes and the name has no terminating null, so 10 bytes make a view
      // of 5 characters.
      const std::wstring_view name(record->FileName, record->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") {
        RRemovalEntry entry;
        entry.Name = Narrow(name);
        // A reparse point's tag stands where the extended-attribute size would.
        entry.Kind = KindOfAttributes(
            record->FileAttributes, (record->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? record->EaSize : 0);
        // Only folders get an identity, as only they are opened later and compared with it.
        if (entry.Kind == EntryKind::Folder)
          entry.Identity = {self.dwVolumeSerialNumber, static_cast<std::uint64_t>(record->FileId.QuadPart)};
        entries.push_back(std::move(entry));
      }
      // The offset counts from the current record, and 0 marks the last one in this buffer.
      if (record->NextEntryOffset == 0) break;
      bytes += record->NextEntryOffset;
    }
  }
}

// Looks at one name without listing the folder. The entry is written only on success, so after an
// error it keeps its old content.
RRemovalStatus TRemovalFolder::Inspect(std::string_view name, RRemovalEntry& entry) const {
  DWORD error = 0;
  HANDLE handle = OpenBelow(AsHandle(handle_), name, 0, Want::Any, error);
  if (handle == INVALID_HANDLE_VALUE) return StatusOf(error);
  RFacts facts;
  const bool known = FactsOf(handle, facts);
  // Read before the handle is closed, since closing may change the last error.
  error = known ? ERROR_SUCCESS : GetLastError();
  CloseHandle(handle);
  if (!known) return StatusOf(error);
  entry.Name = std::string(name);
  entry.Kind = facts.Kind;
  entry.Identity = facts.Kind == EntryKind::Folder ? facts.Identity : RNodeIdentity{};
  return {};
}

// Opens a subfolder for listing and removal below it. The identity from List or Inspect is passed
// as expected, so a different folder now standing under the same name is reported as Changed;
// nullptr skips that comparison. On failure an empty folder is returned and status tells why.
TRemovalFolder TRemovalFolder::OpenChild(std::string_view name, const RNodeIdentity* expected,
                                         RRemovalStatus& status) const {
  DWORD error = 0;
  HANDLE handle = OpenBelow(AsHandle(handle_), name, FILE_LIST_DIRECTORY | FILE_TRAVERSE, Want::Folder, error);
  if (handle == INVALID_HANDLE_VALUE) {
    status = StatusOf(error);
    return {};
  }
  // The handle belongs to child from here on, so the returns below do not close it themselves.
  TRemovalFolder child(reinterpret_cast<std::intptr_t>(handle));
  RFacts facts;
  if (!FactsOf(handle, facts)) {
    status = StatusOf(GetLastError());
    return {};
  }
  // Opened as itself, a link or junction is a reparse point here: never a way in.
  if (facts.Kind != EntryKind::Folder || (expected != nullptr && !(facts.Identity == *expected))) {
    status = kChanged;
    return {};
  }
  status = {};
  return child;
}

RRemovalStatus TRemovalFolder::RemoveFile(std::string_view name, const RFileIdentity* expected,
                                          std::uint64_t* removedBytes) const {
  DWORD error = 0;
  HANDLE handle = OpenForDeletion(AsHandle(handle_), name, Want::Any, error);
  if (handle == INVALID_HANDLE_VALUE) return StatusOf(error);
  RFacts facts;
  if (!FactsOf(handle, facts) || facts.Kind == EntryKind::Folder) {
    CloseHandle(handle);
    return kChanged;
  }
  // Judged by the very handle that deletes it.
  if (expected != nullptr && !(facts.Version() == *expected)) {
    CloseHandle(handle);
    return {ERemovalOutcome::Different, "not the version expected"};
  }
  const RRemovalStatus status = StatusOf(DeleteOpened(handle));
  if (status.Ok() && removedBytes != nullptr) *removedBytes = facts.Kind == EntryKind::File ? facts.Size : 0;
  return status;
}

RRemovalStatus TRemovalFolder::RemoveFolder(std::string_view name) const {
  DWORD error = 0;
  HANDLE handle = OpenForDeletion(AsHandle(handle_), name, Want::Folder, error);
  if (handle == INVALID_HANDLE_VALUE) return StatusOf(error);
  RFacts facts;
  if (!FactsOf(handle, facts) || facts.Kind != EntryKind::Folder) {
    CloseHandle(handle);
    return kChanged;
  }
  return StatusOf(DeleteOpened(handle));
}

}  // namespace zelvar
