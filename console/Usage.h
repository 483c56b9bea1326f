// What --help and --version print.
#pragma once

#include <string>

namespace zelvar {

// Every option with its value and meaning, then the exit codes; in the current language.
std::string UsageText();
// "zelvar <four-number version>".
std::string VersionLine();

}  // namespace zelvar
