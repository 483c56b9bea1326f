// The line a progress panel or the console's progress line shows for a job's snapshot, in
// either language: the window and the console say the same.
#pragma once

#include <string>

#include "core/JobControl.h"

namespace zelvar {

// "Scanning... 12345 files", "Loading from server... 42%", "Backup compression... 42%",
// "Checking the archive… 42%", "Deleting files... 29,963 of 200,029", "Reading the backup… 42%",
// "Checking and restoring the files… 42%"; a count or percentage not known yet is left out.
std::string JobText(const RJobSnapshot& job, unsigned language);

}  // namespace zelvar
