// The game's XML files, paths.xml and the servers' answers are read as lines of text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

// Splits at CR LF, LF or a lone CR; a final line without a break counts, a final break
// adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text);
// The same lines as strings of their own, for lines that outlive the text.
std::vector<std::string> SplitLinesOwned(std::string_view text);
// The text after the first marker up to (not including) the next terminator; empty
// when either is missing.
std::string_view Between(std::string_view text, std::string_view marker, std::string_view terminator);
// Without leading and trailing blanks (spaces, tabs, line breaks and other control bytes).
std::string_view TrimBlanks(std::string_view text);
bool Contains(std::string_view text, std::string_view part);

}  // namespace zelvar
