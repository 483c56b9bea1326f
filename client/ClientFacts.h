// The facts read from a located client's own files: version.xml, paths.xml,
// game_info.xml and the package folder. The files are read-only outside input; each read
// is whole and capped.
#pragma once

#include "client/WOTInfo.h"
#include "core/Texts.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zelvar {

// A client file that exists but cannot be read (or is beyond the cap): the record being
// filled gets ReadError. It names the file and the text that tells why, so that the reason
// is put in words in the language of whoever shows it.
class EClientFileError : public std::runtime_error {
 public:
  EClientFileError(TextId why, const std::string& file) : std::runtime_error(file), Why(why), File(file) {}
  TextId Why;
  std::string File;
};

inline constexpr std::size_t kClientFileCap = 16 * 1024 * 1024;

// The file's text; empty when it does not exist. Throws EClientFileError when it exists
// but cannot be read.
std::string ReadClientFile(const std::string& path);

// Version, Build, VersionText and VersionRaw from a version.xml's text; true when the
// version text is not empty.
bool ParseVersionXML(const std::string& text, RWOTInfo& info);
// The same from the file; false (and the four fields empty) when it does not exist.
bool ReadVersionXML(const std::string& fileName, RWOTInfo& info);

// The res_mods and mods version folders that the client folder's paths.xml names
// (without the separator); empty when paths.xml is missing or empty.
std::string GetResModsPath(const std::string& clientFolder);
std::string GetModsPath(const std::string& clientFolder);

// The publisher named by a game_info.xml; "wargaming" when it names none.
std::string GetPublisherID(const std::string& fileName);
std::string PublisherIdOf(const std::string& gameInfoText);
// The text after the first marker up to the next "<" (or the end), trimmed; empty when
// the marker is missing.
std::string TextAfterMarker(const std::string& text, std::string_view marker);
// IsWargaming / IsLesta and GameInfoXML from folder + "game_info.xml".
void DetectPublisher(const std::string& folder, RWOTInfo& info);
// HasLauncher and LauncherExe from folder + "WoTLauncher.exe".
void DetectLauncher(const std::string& folder, RWOTInfo& info);

// A package of the optional HD content ("..._hd.pkg", "..._hd-part1.pkg"), by its file
// name in any letter case.
bool IsHDPackageName(std::string_view fileName);

// Packages, NumberedPackages, SharedPackages and HasHDPackages from ClientPath's
// res/packages folder and PathsXML.
void FillPackageLists(RWOTInfo& info);

// The file's size; -1 when it cannot be opened (a folder cannot).
std::int64_t GetFileSize64(const std::string& fileName);

}  // namespace zelvar
