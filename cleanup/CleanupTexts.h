// What the console prints and the window shows around a cleanup, in the language
// given (0 Russian, 1 English): the plan before it, the failure of its backup, the summary after it.
#pragma once

#include <string>

#include "cleanup/CleanupOperation.h"

namespace zelvar {

// Each category with its files and size, the total of files and of folders, and the archive
// (or that none is made).
std::string PlanText(const RCleanupPlan& plan, bool dryRun, unsigned language);

// Why the backup did not happen, after the line that nothing was deleted (deleting) or
// that the operation was cancelled.
std::string BackupFailedText(const RCleanupResult& result, bool deleting, unsigned language);

// Removed (files and folders apart, as the plan counts them), failed, refused, bytes freed
// and the archive; then each entry that stayed, with its reason.
std::string SummaryText(const RCleanupResult& result, bool dryRun, unsigned language);

}  // namespace zelvar
