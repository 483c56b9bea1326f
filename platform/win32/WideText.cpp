/*
 * Carries text across the Windows boundary in both directions and turns system error codes into
 * readable text. Wide and Narrow do the conversion and agree on a three-byte form for a lone
 * surrogate; the path functions add only the change of path form around them. SystemMessage passes
 * the system's text through Narrow, and the error category behind WindowsError calls SystemMessage
 * when its message is asked for.
 */
#include "platform/win32/WideText.h"

#include "core/Utf8.h"
#include "platform/WindowsPathForm.h"

#include <algorithm>

namespace zelvar {
namespace {

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The three bytes that UTF-8's scheme gives a lone surrogate (ED A0..BF 80..BF), which
// UTF-8 itself forbids: WTF-8 keeps such a unit, so the name comes back unit for unit.
bool IsEncodedSurrogate(std::string_view text, std::size_t pos) {
  // The second byte decides: ED 95 9C is the ordinary character U+D55C, since 95 & E0 is 80, while
  // ED A0 80 is the surrogate D800. The length test comes first so that a cut-off sequence is
  // never read past its end.
  return pos + 2 < text.size() && static_cast<unsigned char>(text[pos]) == 0xED &&
         (static_cast<unsigned char>(text[pos + 1]) & 0xE0) == 0xA0 &&
         (static_cast<unsigned char>(text[pos + 2]) & 0xC0) == 0x80;
}

class TWindowsErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }
  std::string message(int code) const override { return SystemMessage(static_cast<DWORD>(code)); }
  std::error_condition default_error_condition(int code) const noexcept override {
    // Borrowed from the system category, so that comparing such an error with a portable std::errc
    // condition gives the same answer as it would there.
    return std::system_category().default_error_condition(code);
  }
};

}  // namespace

std::wstring Wide(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (IsEncodedSurrogate(utf8, pos)) {
      // The masks drop the marker bits, and any sign extension of char with them: ED A0 80 gives
      // D000 | 0800 | 0 = D800.
      out += static_cast<wchar_t>(((utf8[pos] & 0x0F) << 12) | ((utf8[pos + 1] & 0x3F) << 6) | (utf8[pos + 2] & 0x3F));
      pos += 3;
      continue;
    }
    char32_t c = DecodeUtf8(utf8, pos);
    // Malformed bytes become the replacement character, so unlike a lone surrogate they do not
    // come back from Narrow as they were.
    if (c == kInvalidCodePoint) c = 0xFFFD;
    char16_t units[2];
    const std::size_t count = EncodeUtf16(c, units);
    out.append(units, units + count);
  }
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t c = static_cast<char16_t>(utf16[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      // Each half carries ten bits above 0x10000: D83D DE00 gives 10000 + F400 + 200 = 1F600. The
      // low half is then stepped over, or it would be written again as a lone surrogate.
      AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(utf16[i + 1]) - 0xDC00));
      ++i;
    } else if (IsSurrogate(c)) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::wstring WidePath(std::string_view utf8Path) { return Wide(LongPathForm(utf8Path)); }

std::string NarrowPath(std::wstring_view utf16Path) { return ProgramPathForm(Narrow(utf16Path)); }

std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system stores a pointer to its own buffer through the cast argument,
  // and LocalFree must release it after Narrow has copied the text. IGNORE_INSERTS leaves
  // placeholders such as %1 alone, as no arguments are passed for them.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0 ? Narrow(std::wstring_view(text, length)) : "error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message;
}

std::error_code WindowsError(DWORD code) {
  // Error codes keep a pointer to their category and compare it by address, so one static instance
  // must serve them all.
  static const TWindowsErrorCategory category;
  return {static_cast<int>(code), category};
}

DWORD FailedWriteCode() {
  const DWORD code = GetLastError();
  return code != ERROR_SUCCESS ? code : ERROR_WRITE_FAULT;
}

}  // namespace zelvar
