// The mods inventory as the console shows it: a text listing in the language given, and the report's keys
// ModPackages, StaleVersionFolders and ModWarnings.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "scanner/ModInventory.h"

namespace zelvar {

std::string ModsListText(const RModInventory& inventory, unsigned language);

// Adds the inventory's keys to the report.
void AddModsReport(nlohmann::json& report, const RModInventory& inventory);

}  // namespace zelvar
