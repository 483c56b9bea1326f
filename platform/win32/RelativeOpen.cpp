/*
 * Opens a single name relative to a folder handle through NtCreateFile, and reads an entry's kind,
 * identity, size and write time from an open handle. Since FactsOf asks the handle and not a path,
 * its answer describes the entry held even if the name has passed to another. A handle returned by
 * OpenBelow is the caller's to close.
 */
#include "platform/win32/RelativeOpen.h"

#include "platform/win32/FileAttributes.h"
#include "platform/win32/WideText.h"

#include <winternl.h>

#include <string>

namespace zelvar {

HANDLE OpenBelow(HANDLE parent, std::string_view name, ACCESS_MASK access, ULONG disposition, ULONG options,
                 DWORD& error) {
  const std::wstring wide = Wide(name);
  // A separator would lead past one component, and a colon into a file's stream.
  if (wide.empty() || wide.find_first_of(L"\\/:") != std::wstring::npos || wide == L"." || wide == L"..") {
    error = ERROR_INVALID_NAME;
    return INVALID_HANDLE_VALUE;
  }
  // UNICODE_STRING lengths count bytes, without a NUL: "abc" gives 6.
  const auto bytes = static_cast<USHORT>(wide.size() * sizeof(wchar_t));
  UNICODE_STRING text{bytes, bytes, const_cast<wchar_t*>(wide.data())};
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, parent, nullptr);
  IO_STATUS_BLOCK io{};
  HANDLE handle = INVALID_HANDLE_VALUE;
  // FILE_SYNCHRONOUS_IO_NONALERT requires SYNCHRONIZE, and FILE_READ_ATTRIBUTES lets FactsOf work
  // on the handle even when access is 0.
  const NTSTATUS status = NtCreateFile(
      &handle, access | SYNCHRONIZE | FILE_READ_ATTRIBUTES, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, disposition,
      options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT, nullptr, 0);
  if (status < 0) {
    error = RtlNtStatusToDosError(status);
    return INVALID_HANDLE_VALUE;
  }
  error = ERROR_SUCCESS;
  return handle;
}

bool FactsOf(HANDLE handle, RHandleFacts& facts) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) ||
      !GetFileInformationByHandle(handle, &info))
    return false;
  facts.Kind = KindOfAttributes(tag.FileAttributes, tag.ReparseTag);
  facts.Identity = {info.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  facts.Size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  // FILETIME counts 100-ns ticks from 1601-01-01 UTC.
  constexpr std::int64_t kTicksTo1970 = 116444736000000000LL;
  const auto ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                               info.ftLastWriteTime.dwLowDateTime);
  // One second into 1970 is 10,000,000 ticks past the offset, which gives 1,000,000,000 ns.
  facts.ModifiedNs = (ticks - kTicksTo1970) * 100;
  facts.ReadOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  return true;
}

}  // namespace zelvar
