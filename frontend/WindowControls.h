// Each control of the main window in the state the window is in: the enable rules, the
// settings its boxes and items show, and its caption and hint in the window's language.
#pragma once

#include "frontend/BuildFeatures.h"
#include "frontend/WindowRules.h"
#include "frontend/WindowState.h"
#include "settings/Globals.h"

#include <optional>
#include <string>

namespace zelvar {

// The setting a check box or settings item shows and writes; null for other controls.
bool RSettingsGlobals::*SettingOf(TControl control);
// The backup level a compression item stands for.
std::optional<std::uint8_t> CompressLevelOf(TControl control);
// The region (0 RU, 1 EU, 2 NA, 3 ASIA) of a region item, and the code of a region ("ru";
// null for no region).
std::optional<int> RegionOf(TControl control);
const char* RegionCode(int region);

// The Stop button of a job's panel, and its caption once pressed.
struct RStopCaptions {
  std::string Stop;
  std::string Stopping;
};
RStopCaptions StopCaptions(unsigned language);

void FillControls(RWindowState& state, const RActionStates& actions, const RSettingsGlobals& settings,
                  const RBuildFeatures& build);

}  // namespace zelvar
