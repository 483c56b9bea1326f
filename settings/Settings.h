// Zelvar.json: the settings globals kept between runs of the window application.
#pragma once

#include "settings/Globals.h"
#include "settings/SettingsObject.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace zelvar {

// Where the settings file lives: beside a portable executable, else
// $XDG_CONFIG_HOME/zelvar/. Empty when neither can be told.
std::string DefaultSettingsFileName();

// A settings file that could not be written; the old file, if any, is unchanged.
class ESettingsWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSettings {
 public:
  // Loads into and saves from settings and language, which outlive it. Defaults are
  // their values as they stand now: the built-in defaults plus start-up's language and
  // backup name.
  TSettings(std::string fileName, RSettingsGlobals& settings, std::uint16_t& language);

  // Reads the file into the settings and the language. A file that cannot be read or parsed is reported
  // through UI().ShowError, kept beside as "<name>.broken", and the defaults are used;
  // a file of another format version is silently replaced by the defaults.
  void Load();
  // Writes the settings and the language to the file, replacing it only once the new one is complete.
  // Nothing is written when its folder cannot be made; a failed write throws
  // ESettingsWriteError.
  void Save();
  // Sets the settings and the language from an object; missing keys come from Defaults().
  void ReadSettings(const SettingsJson& object);

  // True unless the last Load took the settings from a file of the current format.
  bool DefaultsUsed() const { return defaultsUsed_; }
  const std::string& FileName() const { return fileName_; }
  const SettingsJson& Defaults() const { return defaults_; }
  // What the last Load read or the last Save wrote.
  const std::optional<SettingsJson>& Current() const { return current_; }

 private:
  void ReportBrokenFile(const std::string& where);

  bool defaultsUsed_ = false;
  std::string fileName_;
  RSettingsGlobals& settings_;
  std::uint16_t& language_;
  SettingsJson defaults_;
  std::optional<SettingsJson> current_;
};

}  // namespace zelvar
