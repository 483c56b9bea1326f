/*
 * Walks a snapshot of the system's processes and returns the id and full executable path of those
 * it can query; the others are skipped, and a failed snapshot gives an empty list.
 */
#include "platform/RunningPrograms.h"

#include <windows.h>

#include <tlhelp32.h>

#include "platform/win32/WideText.h"

namespace zelvar {

std::vector<RRunningProgram> RunningPrograms() {
  std::vector<RRunningProgram> programs;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return programs;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless dwSize is set.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    if (process == nullptr) continue;
    std::wstring path(32768, L'\0');
    // Goes in as the buffer's capacity and comes back as the path's length without its NUL.
    DWORD size = static_cast<DWORD>(path.size());
    if (QueryFullProcessImageNameW(process, 0, path.data(), &size) != 0 && size > 0) {
      path.resize(size);
      programs.push_back({static_cast<std::int64_t>(entry.th32ProcessID), {NarrowPath(path)}});
    }
    CloseHandle(process);
  }
  CloseHandle(snapshot);
  return programs;
}

}  // namespace zelvar
