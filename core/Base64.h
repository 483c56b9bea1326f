// Standard Base64 (RFC 4648: A-Z a-z 0-9 + /, "=" padding, no line breaks).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

std::string Base64Encode(std::string_view bytes);
// The bytes, or empty when the text is not Base64. Line breaks, blanks and missing
// padding are tolerated, as a hand-edited file may have them.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace zelvar
