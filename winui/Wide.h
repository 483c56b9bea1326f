// The window's text at the Win32 boundary: UTF-8 inside, UTF-16 in every call.
#pragma once

#include <string>
#include <string_view>

namespace zelvar::winui {

std::wstring W(std::string_view utf8);
std::string U(std::wstring_view utf16);
// A caption as a control shows it: "&" stands for itself, not for a mnemonic.
std::wstring Plain(std::string_view utf8);
// A program path in the form a Windows user reads and the shell takes: backslashes.
std::wstring WindowsPath(std::string_view utf8Path);

}  // namespace zelvar::winui
