// What this build of the program can do at all: a statistics identifier, an update
// address, an extended-list address and a home page are set when it is built. An option
// that cannot take effect is shown off, with the reason as its hint.
#pragma once

#include "core/Texts.h"
#include "settings/Globals.h"

#include <optional>
#include <string>

namespace zelvar {

struct RBuildFeatures {
  std::string StatisticsId;
  std::string UpdateAddress;
  std::string ExtendedListAddress;
  std::string HomePage;
};

// The addresses of the build that runs.
RBuildFeatures ThisBuild();

// Why the option cannot take effect in this build; nothing when it can (or is not one of
// those the build decides).
std::optional<TextId> WhyUnavailable(const RBuildFeatures& build, bool RSettingsGlobals::*option);

}  // namespace zelvar
