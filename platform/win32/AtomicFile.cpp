/*
 * Writes files so that the target path holds either its old content or the complete new one. The
 * new bytes go to a temporary file beside the target, are flushed, and then take its name by a
 * rename. Devices and pipes cannot be replaced that way and are written directly. A producer
 * callback supplies the bytes through a writer that remembers its first error, and temporary files
 * left by ended processes can be swept away separately.
 */
#include "platform/AtomicFile.h"

#include "core/FolderPath.h"
#include "platform/Process.h"
#include "platform/TemporaryName.h"
#include "platform/win32/FileAttributes.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace zelvar {
namespace {

// The default code is read anew at each call, so a call without one must come before any cleanup
// that could change the last error.
RWriteResult Failure(const std::string& what, const std::string& path, DWORD code = GetLastError()) {
  return {false, what + " " + path + ": " + SystemMessage(code),
          std::error_code(static_cast<int>(code), std::system_category())};
}

bool Flush(const std::string& path) {
  // FlushFileBuffers needs a handle with write access; the wide sharing lets the open succeed
  // beside other users of the file.
  HANDLE file =
      CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool flushed = FlushFileBuffers(file) != 0;
  CloseHandle(file);
  return flushed;
}

// The rename goes through to the disk before this returns; the target's own attributes
// and permissions are those of the replacing file, as on every Windows editor's save.
// Without mayReplace an existing target makes the move fail.
bool MoveOver(const std::string& from, const std::string& to, bool mayReplace = true) {
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                     (mayReplace ? MOVEFILE_REPLACE_EXISTING : 0) | MOVEFILE_WRITE_THROUGH) != 0;
}

// Every byte of each piece, or false with the error kept in error.
TFileWrite WriterTo(HANDLE file, DWORD& error) {
  // The writer refers to the caller's error variable and must not outlive it. After the first
  // failure further calls write nothing and return false, so a producer may ignore the results.
  return [file, &error](std::string_view bytes) {
    while (error == ERROR_SUCCESS && !bytes.empty()) {
      // WriteFile takes a 32-bit count, so large pieces go in steps of at most 1 GiB: 2.5 GiB
      // takes three.
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD written = 0;
      // A success that wrote 0 bytes counts as a failure too, or the loop would never end.
      if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) error = FailedWriteCode();
      bytes.remove_prefix(written);
    }
    return error == ERROR_SUCCESS;
  };
}

}  // namespace

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder, std::string_view targetName) {
  std::vector<std::string> removed;
  const std::string base = folder.empty() ? std::string("./") : (folder.back() == '/' ? folder : folder + "/");
  WIN32_FIND_DATAW data{};
  HANDLE find =
      FindFirstFileExW(WidePath(base + ".*.tmp").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  // Also the case when no name matches, so an empty list is the normal result.
  if (find == INVALID_HANDLE_VALUE) return removed;
  const std::int64_t self = CurrentProcessId();
  do {
    const std::string name = Narrow(data.cFileName);
    const std::int64_t owner = TemporaryOwner(name, targetName);
    // A file whose process still runs, or is this one, may be in use and stays. If the system has
    // given the number to a new process, the file stays as well.
    if (owner <= 0 || owner == self || ProcessExists(owner)) continue;
    // Files only: a link or folder of that shape is not ours.
    const DWORD tag = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? data.dwReserved0 : 0;
    if (KindOfAttributes(data.dwFileAttributes, tag) != EntryKind::File) continue;
    if (DeleteFileW(WidePath(base + name).c_str())) removed.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return removed;
}

RWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
  return WriteFileAtomically(path, [&](const TFileWrite& write) { write(bytes); });
}

RWriteResult WriteFileAtomically(const std::string& path, const std::function<void(const TFileWrite&)>& produce,
                                 bool mayReplace) {
  // Beside the target means on the same volume, where the move is a rename and not a copy.
  const std::string temp = TemporaryNameBeside(path);
  HANDLE file =
      CreateFileW(WidePath(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failure("cannot create", temp);
  // The order matters: the file was opened without sharing, so it cannot be deleted until the
  // handle is closed.
  auto fail = [&](const char* what, DWORD code) {
    RWriteResult r = Failure(what, temp, code);
    CloseHandle(file);
    DeleteFileW(WidePath(temp).c_str());
    return r;
  };
  DWORD writeError = ERROR_SUCCESS;
  try {
    produce(WriterTo(file, writeError));
  } catch (...) {
    // The producer's exception goes on to the caller, but the half-written temporary file is
    // removed first.
    fail("cannot write", ERROR_CANCELLED);
    throw;
  }
  if (writeError != ERROR_SUCCESS) return fail("cannot write", writeError);
  // Flushed before the rename, so that after a power cut the target's name does not stand for data
  // that never reached the disk.
  if (!FlushFileBuffers(file)) return fail("cannot flush", GetLastError());
  CloseHandle(file);
  if (!MoveOver(temp, path, mayReplace)) {
    // The message is made before DeleteFileW, which could replace the error of the move.
    RWriteResult r = Failure(mayReplace ? "cannot replace" : "cannot create", path);
    DeleteFileW(WidePath(temp).c_str());
    return r;
  }
  return {true, {}, {}};
}

RWriteResult WriteInPlace(const std::string& path, const std::function<void(const TFileWrite&)>& produce) {
  // OPEN_EXISTING: nothing is created where the device or pipe was.
  HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failure("cannot open", path);
  // A regular file is refused: a failure halfway through would leave it with neither the old
  // content nor the new.
  if (GetFileType(file) == FILE_TYPE_DISK) {
    CloseHandle(file);
    return Failure("will not write into", path, ERROR_FILE_EXISTS);
  }
  DWORD writeError = ERROR_SUCCESS;
  try {
    produce(WriterTo(file, writeError));
  } catch (...) {
    CloseHandle(file);
    throw;
  }
  CloseHandle(file);
  // What a device or pipe has already received cannot be taken back, so an error can follow a
  // partial write.
  if (writeError != ERROR_SUCCESS) return Failure("cannot write", path, writeError);
  return {true, {}, {}};
}

// For a temporary file that is already written and closed. On failure it is left in place, and its
// removal is up to the caller.
RWriteResult ReplaceWithFlushed(const std::string& temporary, const std::string& target, bool mayReplace) {
  if (!Flush(temporary)) return Failure("cannot flush", temporary);
  if (!MoveOver(temporary, target, mayReplace)) return Failure(mayReplace ? "cannot replace" : "cannot create", target);
  return {true, {}, {}};
}

}  // namespace zelvar
