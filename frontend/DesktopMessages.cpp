/*
 * Words the failure messages for the desktop actions and passes the actions themselves to the
 * platform layer. Each message first asks whether a needed helper is missing: a non-empty name
 * selects the text that names it, and an empty one the general failure text.
 */
#include "frontend/DesktopMessages.h"

#include "core/Texts.h"
#include "platform/Shell.h"

namespace zelvar {

std::string OpenFailureText(const std::string& target, unsigned language) {
  if (const std::string opener = MissingDesktopOpener(); !opener.empty())
    return TextWith(sOpenerMissing, language, {target, opener});
  return TextWith(sOpenFailed, language, {target});
}

std::string StartFailureText(const std::string& program, unsigned language) {
  if (const std::string loader = MissingWindowsLoader(); !loader.empty())
    return TextWith(sWineMissing, language, {program, loader});
  return TextWith(sStartFailed, language, {program});
}

bool OpenOnDesktop(const std::string& target) { return OpenURL(target); }
bool StartOnDesktop(const std::string& exe, const std::string& winePrefix) {
  return StartWindowsProgram(exe, winePrefix);
}

}  // namespace zelvar
