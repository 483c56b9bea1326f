// What one stat record says, in the platform's own terms: shared by the removal and the
// file reader, so that both tell a file's identity the same way.
#pragma once

#include <sys/stat.h>

#include "platform/DirectoryWalker.h"
#include "platform/FileIdentity.h"

namespace zelvar {

inline EntryKind KindOfStatMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISLNK(mode)) return EntryKind::Link;
  return EntryKind::Other;
}

inline RNodeIdentity NodeIdentityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The size counts for a regular file only, as the file-system road reports it.
inline RFileIdentity FileIdentityOf(const struct stat& st) {
  return {NodeIdentityOf(st), S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0,
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace zelvar
