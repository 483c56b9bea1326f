// What --help and --version print.
#pragma once

#include <string>

namespace zelvar {

// Every option with its value and meaning, then the exit codes; in the language given.
std::string UsageText(unsigned language);
// "zelvar <four-number version>".
std::string VersionLine();

}  // namespace zelvar
