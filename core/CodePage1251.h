// Windows Cyrillic code page 1251, the 8-bit text of files the Windows program wrote.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

// Every byte has a character (0x98, unassigned, stands for U+0098), so any byte string
// converts and converts back unchanged.
std::string Cp1251ToUtf8(std::string_view bytes);
// Empty when the text is not valid UTF-8 or holds a character code page 1251 lacks.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);

}  // namespace zelvar
