// What an entry is, the entry itself and never what a link names, told once the way the
// backup records it and the removal later compares it: through the file-system road, so
// on Windows names over 260 characters, trailing dots and spaces and device names are the
// very files the walker and the removal see.
#pragma once

#include <cstdint>
#include <string>

#include "platform/DirectoryWalker.h"
#include "platform/FileIdentity.h"
#include "platform/FileSystem.h"

namespace zelvar {

enum class EntryStatus : std::uint8_t {
  Ok,
  Missing,  // nothing of that name (or a folder on the way is gone)
  Failed,   // there, but the system would not tell; the reason says why
};

struct REntryFacts {
  EntryKind Kind = EntryKind::Other;
  RFileIdentity Identity;  // a link's own
  std::uint32_t Mode = 0;  // POSIX permission bits (on Windows from the read-only attribute)
  std::string LinkText;    // a link's target as stored in it
};

// The version of an entry its facts describe: node, size (of a regular file; 0 for
// anything else) and modification time.
RFileIdentity VersionOf(const RPathFacts& facts);

// What path's last component is; for a link its text too, read between two looks that
// must agree. reason is set when Failed.
EntryStatus InspectEntry(const std::string& path, REntryFacts& facts, std::string& reason);

}  // namespace zelvar
