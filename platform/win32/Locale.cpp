/*
 * Reads the user's Windows language and regional formats as narrow text, with a fixed fallback for
 * the separator and the date.
 */
#include "platform/Locale.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace zelvar {

bool IsSystemLanguageRussian() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN; }

std::string UserDecimalSeparator() {
  wchar_t text[8] = {};
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, 8);
  // The count includes the terminating NUL: "," gives n = 2 and one character is kept, while 0
  // means the call failed.
  return n > 1 ? Narrow(std::wstring_view(text, static_cast<std::size_t>(n - 1))) : std::string(".");
}

std::string UserShortDateToday() {
  wchar_t text[128] = {};
  const int n = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, text, 128, nullptr);
  if (n > 1) return Narrow(std::wstring_view(text, static_cast<std::size_t>(n - 1)));
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char fallback[16];
  std::snprintf(fallback, sizeof fallback, "%02u.%02u.%04u", now.wDay, now.wMonth, now.wYear);
  return fallback;
}

}  // namespace zelvar
