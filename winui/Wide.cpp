/*
 * Converts text between UTF-8 and the UTF-16 of Win32 calls, with variants for captions and paths.
 */
#include "winui/Wide.h"

#include "core/Utf8.h"

#include <algorithm>

namespace zelvar::winui {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

// The units are copied one by one because wchar_t and char16_t are distinct types, even at the
// same size.
std::wstring W(std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string U(std::wstring_view utf16) {
  const std::u16string units(utf16.begin(), utf16.end());
  return Utf16ToUtf8(units);
}

std::wstring Plain(std::string_view utf8) {
  std::wstring text;
  for (const wchar_t c : W(utf8)) {
    text += c;
    // "A&B" becomes "A&&B", which a control draws as "A&B".
    if (c == L'&') text += L'&';
  }
  return text;
}

std::wstring WindowsPath(std::string_view utf8Path) {
  std::wstring path = W(utf8Path);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

}  // namespace zelvar::winui
