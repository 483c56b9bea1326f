// File name patterns as the Windows file enumeration reads them: "*" any run of
// characters, "?" one character, letters compared without regard to ASCII case.
#pragma once

#include <string_view>

namespace zelvar {

// A pattern ending in ".*" also matches a name without a dot ("*.*" matches every name).
bool MatchesNamePattern(std::string_view name, std::string_view pattern);

}  // namespace zelvar
