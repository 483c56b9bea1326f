/*
 * Converts text and paths between UTF-8 and UTF-16, and turns system error codes into messages.
 */
#include "platform/win32/WideText.h"

#include "core/Utf8.h"
#include "platform/WindowsPathForm.h"

#include <algorithm>

namespace zelvar {

std::wstring Wide(std::string_view utf8) {
  // The units are copied one for one, since wchar_t has 16 bits on Windows.
  const std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string Narrow(std::wstring_view utf16) { return Utf16ToUtf8(std::u16string(utf16.begin(), utf16.end())); }

std::wstring WidePath(std::string_view utf8Path) { return Wide(LongPathForm(utf8Path)); }

std::string NarrowPath(std::wstring_view utf16Path) { return ProgramPathForm(Narrow(utf16Path)); }

std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system stores a buffer of its own in text, which LocalFree must
  // release.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // A code without a system text, say 99999, gives "error 99999".
  std::string message = length > 0 ? Narrow(std::wstring_view(text, length)) : "error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message;
}

}  // namespace zelvar
