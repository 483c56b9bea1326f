#include "core/JobText.h"

#include "core/Format.h"
#include "core/Texts.h"

namespace zelvar {
namespace {

// The step's text followed by its percentage, once a total is known.
std::string WithPercent(const std::string& step, const RJobSnapshot& job, const char* gap) {
  const int percent = job.Percent();
  return percent < 0 ? step : step + gap + std::to_string(percent) + "%";
}

}  // namespace

std::string JobText(const RJobSnapshot& job, unsigned language) {
  switch (job.Phase) {
    case JobPhase::Idle: return {};
    case JobPhase::Scanning: {
      const std::string& step = Text(sScanning, language);
      if (job.Done == 0) return step;
      return step + " " + TextWith(sFilesFound, language, {std::to_string(job.Done)});
    }
    case JobPhase::Downloading: return WithPercent(Text(sLoadingFromServer, language), job, " ");
    // The text ends with its own space.
    case JobPhase::Compressing: return WithPercent(Text(sBackupCompression, language), job, "");
    case JobPhase::Checking: return WithPercent(Text(sCheckingArchive, language), job, " ");
    case JobPhase::Deleting: {
      const std::string& step = Text(sDeletingFiles, language);
      if (job.Done == 0) return step;
      const std::string done = FormatCount(job.Done, language);
      // The total is the scan's count: files that came since may take the count past it.
      if (job.Total == 0 || job.Done > job.Total) return step + " " + done;
      return step + " " + TextWith(sCountOfTotal, language, {done, FormatCount(job.Total, language)});
    }
    case JobPhase::Reading: return WithPercent(Text(sReadingBackup, language), job, " ");
    case JobPhase::Restoring: return WithPercent(Text(sRestoringFiles, language), job, " ");
    case JobPhase::Placing: return WithPercent(Text(sPlacingFiles, language), job, " ");
  }
  return {};
}

}  // namespace zelvar
