// Letter case of ASCII only: option names, extensions, scheme names, XML values. Bytes of
// UTF-8 sequences never change, whatever the C locale says (Windows names ignore case in
// Unicode: platform/CaseFold.h).
#pragma once

#include <string>
#include <string_view>

namespace zelvar {

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string LowerAscii(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);
bool StartsWithTextAscii(std::string_view text, std::string_view prefix);

}  // namespace zelvar
