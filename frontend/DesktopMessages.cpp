#include "frontend/DesktopMessages.h"

#include "core/Texts.h"
#include "platform/Shell.h"

namespace zelvar {

std::string OpenFailureText(const std::string& target) {
  if (const std::string opener = MissingDesktopOpener(); !opener.empty())
    return TextWith(sOpenerMissing, {target, opener});
  return TextWith(sOpenFailed, {target});
}

std::string StartFailureText(const std::string& program) {
  if (const std::string loader = MissingWindowsLoader(); !loader.empty())
    return TextWith(sWineMissing, {program, loader});
  return TextWith(sStartFailed, {program});
}

bool OpenOnDesktop(const std::string& target) { return OpenURL(target); }
bool StartOnDesktop(const std::string& exe, const std::string& winePrefix) {
  return StartWindowsProgram(exe, winePrefix);
}

}  // namespace zelvar
