// Opening a name below an already opened folder handle, the Windows form of openat: the
// name is one component, never "." or "..", and FILE_OPEN_REPARSE_POINT opens a link as
// itself instead of what it names.
#pragma once

#include <windows.h>

#include <string_view>

#include "platform/DirectoryWalker.h"
#include "platform/TreeRemoval.h"

namespace zelvar {

// disposition: FILE_OPEN, FILE_CREATE or FILE_OPEN_IF; options: FILE_DIRECTORY_FILE,
// FILE_NON_DIRECTORY_FILE or neither. INVALID_HANDLE_VALUE with error (a Win32 code) when
// it fails.
HANDLE OpenBelow(HANDLE parent, std::string_view name, ACCESS_MASK access, ULONG disposition, ULONG options,
                 DWORD& error);

struct RHandleFacts {
  EntryKind Kind = EntryKind::Other;
  RNodeIdentity Identity;  // volume serial and file id
  std::uint64_t Size = 0;
  std::int64_t ModifiedNs = 0;  // the last write, Unix time in nanoseconds
  bool ReadOnly = false;

  // The version of the entry these facts describe, as the backup and the removal compare it.
  // The size counts for a regular file only, as the file-system road reports it.
  RFileIdentity Version() const { return {Identity, Kind == EntryKind::File ? Size : 0, ModifiedNs}; }
};

// What an opened entry is; false with GetLastError() set when the system does not tell.
bool FactsOf(HANDLE handle, RHandleFacts& facts);

}  // namespace zelvar
