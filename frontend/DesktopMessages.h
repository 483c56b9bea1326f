// What the user reads when the desktop could not open a folder or an address, or could
// not start a Windows program: what is missing and what to do, when that is known.
#pragma once

#include <string>

namespace zelvar {

std::string OpenFailureText(const std::string& target, unsigned language);
std::string StartFailureText(const std::string& program, unsigned language);

// The desktop itself: a folder or address opened, a Windows program started (in its
// prefix); false when it could not be handed over.
bool OpenOnDesktop(const std::string& target);
bool StartOnDesktop(const std::string& exe, const std::string& winePrefix);

}  // namespace zelvar
