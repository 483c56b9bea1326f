// What a directory entry is, told from its Win32 attributes alone: the one place that
// decides which reparse points are links (never entered, removed as themselves).
#pragma once

#include <cstdint>

#include "platform/DirectoryWalker.h"

namespace zelvar {

// attributes: FILE_ATTRIBUTE_*; reparseTag: the entry's IO_REPARSE_TAG_* when it is a
// reparse point. Symbolic links, junctions and every other name-surrogate tag are links;
// a data reparse point (a deduplicated or cloud file) is the file or folder it holds.
EntryKind KindOfAttributes(std::uint32_t attributes, std::uint32_t reparseTag);

}  // namespace zelvar
