// The program's own version, as the version line, --version and the statistics show it.
#pragma once

#include <string>
#include <string_view>

namespace zelvar {

// The build's version as four decimal numbers joined by "." (for example 1.3.4.253).
std::string ProgramVersionText();

// Four numbers from a dotted version text: missing parts become 0 ("1.4" gives
// "1.4.0.0"); anything that is not 1 to 4 numbers of 0 to 65535 gives "0.0.0.0".
std::string FourPartVersion(std::string_view text);

}  // namespace zelvar
