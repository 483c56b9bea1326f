// Letter case the way Windows file and registry names ignore it, for UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace zelvar {

// The text with the capital letters of Latin, Latin-1, Greek and Cyrillic made small;
// everything else, invalid UTF-8 included, stays byte for byte.
std::string FoldCase(std::string_view utf8);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace zelvar
