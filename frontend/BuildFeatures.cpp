/*
 * Gathers the build's configured values and tells which options they rule out.
 */
#include "frontend/BuildFeatures.h"

#include "BuildConfig.h"

namespace zelvar {

RBuildFeatures ThisBuild() {
  return {build::kTrackingID, build::kUpdateBaseURL, build::kExtendedListURL, build::kHomeURL};
}

// The option is a pointer to a settings member, so it is matched by identity and its current value
// plays no part; an empty string in the build means the feature is absent.
std::optional<TextId> WhyUnavailable(const RBuildFeatures& build, bool RSettingsGlobals::*option) {
  if (option == &RSettingsGlobals::SendStatistics && build.StatisticsId.empty()) return sNoStatisticsId;
  if (option == &RSettingsGlobals::AutoCheckUpdate && build.UpdateAddress.empty()) return sNoUpdateAddress;
  if (option == &RSettingsGlobals::DownloadExtendedList && build.ExtendedListAddress.empty())
    return sNoExtendedListAddress;
  return std::nullopt;
}

}  // namespace zelvar
