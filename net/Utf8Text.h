// Turning a body that claims to be UTF-8 into the program's UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace zelvar {

// Drops a leading byte-order mark and replaces each byte of an ill-formed sequence (a
// stray continuation byte, a truncated, overlong or surrogate sequence, a code point
// beyond U+10FFFF) by U+FFFD, so the text is valid and nothing else in it changes.
std::string DecodeUTF8Body(std::string_view body);

}  // namespace zelvar
