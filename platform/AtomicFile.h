// Writing a file so that a failure never leaves it half-written: the bytes go to a
// temporary file beside the target, which then replaces the target in one rename.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zelvar {

struct RWriteResult {
  bool Ok = false;
  std::string Error;      // names the file and the system's reason
  std::error_code Cause;  // the system's reason alone
};

// Replaces (or creates) path with bytes. An existing file keeps its permission bits, a new
// one gets those the umask leaves; on
// failure the old file stays as it was and the temporary file is removed.
RWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);
// The same with the bytes made piece by piece: produce hands each piece to write, which
// gives false once writing failed (the result then says why); nothing is left behind.
// With mayReplace false a file that appeared at path meanwhile stays and the write fails
// (EEXIST).
using TFileWrite = std::function<bool(std::string_view)>;
RWriteResult WriteFileAtomically(const std::string& path, const std::function<void(const TFileWrite&)>& produce,
                                 bool mayReplace = true);

// Writes into what is at path now when that is no regular file and no folder: a device, a
// pipe, a terminal. Nothing is created, truncated or replaced: a missing path, a regular
// file or a folder fails the write (EEXIST for a regular file, as nothing was written).
RWriteResult WriteInPlace(const std::string& path, const std::function<void(const TFileWrite&)>& produce);

// Moves a finished temporary file over target so that both its bytes and the rename are
// on the disk when this returns: what is deleted after a backup must never outlive it.
// With mayReplace false an existing target is never replaced: the move fails (EEXIST).
// The temporary file stays where it was on failure.
RWriteResult ReplaceWithFlushed(const std::string& temporary, const std::string& target, bool mayReplace = true);

// A temporary file name beside path, unique to this process and call, and short whatever
// path's own name is (see TemporaryName.h).
std::string TemporaryNameBeside(const std::string& path);

// Removes from folder the temporary files of that shape whose process no longer runs (a
// run that was killed left them); with targetName, only those beside that name. Files
// only, never through a link; anything else of the folder is left alone. Gives the
// names removed.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder, std::string_view targetName = {});

}  // namespace zelvar
