// The settings globals as the JSON object of Zelvar.json, and back.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace zelvar {

// Keys keep the order they are made in, so the written file reads like its description.
using SettingsJson = nlohmann::ordered_json;

// The version of the settings format; a file of any other version is not read at all.
inline constexpr std::string_view kSettingsFormatVersion = "1.3";

// Today's date as the file stores it: the user's date format, "/" turned into ".",
// lower case.
std::string SettingsDateToday();

struct RSettingsGlobals;

// The settings and the language, stamped with a date.
SettingsJson MakeSettingsObject(const RSettingsGlobals& settings, std::uint16_t language,
                                const std::string& date = SettingsDateToday());

// Sets the settings and the language from an object; a key that is missing or holds
// nothing usable is taken from defaults.
void ReadSettingsObject(const SettingsJson& object, const SettingsJson& defaults, RSettingsGlobals& settings,
                        std::uint16_t& language);

// The value at a dotted key ("system.options.language"), or nullptr.
const SettingsJson* FindDotted(const SettingsJson& object, std::string_view dottedKey);

}  // namespace zelvar
