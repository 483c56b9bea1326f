// What the user reads when the desktop could not open a folder or an address, or could
// not start a Windows program: what is missing and what to do, when that is known.
#pragma once

#include <string>

namespace zelvar {

std::string OpenFailureText(const std::string& target);
std::string StartFailureText(const std::string& program);

}  // namespace zelvar
