// What the console prints and the window shows after a restore, in the language
// given (0 Russian, 1 English).
#pragma once

#include <cstddef>
#include <limits>
#include <string>

#include "cleanup/BackupRestore.h"

namespace zelvar {

// That the full disk (or quota) left entries out, with their number.
std::string RestoreDiskFullText(const RRestoreResult& result, unsigned language);

// The disk-full line when it applies, the counts (restored, or to be restored in a dry
// run; conflicts kept; skipped), what the mods action had moved and is taken away, the
// stop when there was one, then each conflict and each skipped entry with its reason: the
// first named of them, and how many more there are.
std::string RestoreSummaryText(const RRestoreResult& result, bool dryRun, unsigned language,
                               std::size_t named = std::numeric_limits<std::size_t>::max());

}  // namespace zelvar
