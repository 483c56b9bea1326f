// Handing things to the desktop: opening addresses and folders, starting programs.
// Arguments go to the program as they are: no shell ever reads them.
#pragma once

#include <string>
#include <vector>

namespace zelvar {

// Opens an address or a folder with the desktop's handler (xdg-open). False when it could not be started.
bool OpenURL(const std::string& urlOrFolder);

// Starts a program in the background with its folder as the working folder; does not wait.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::pair<std::string, std::string>>& environment = {});

// Replaces this process with program (a path), arguments as they are, the first being the
// program's own name. Returns only when that failed, with the system's reason.
std::string ReplaceProcess(const std::string& program, const std::vector<std::string>& arguments);

// Starts a Windows program through wine in the given prefix (empty: wine's default).
bool StartWindowsProgram(const std::string& exe, const std::string& winePrefix);

// The helper program that OpenURL or StartWindowsProgram needs when it cannot be found
// (xdg-open, wine); empty when it is there or the system needs none. Tells the user why
// a start failed.
std::string MissingDesktopOpener();
std::string MissingWindowsLoader();

}  // namespace zelvar
