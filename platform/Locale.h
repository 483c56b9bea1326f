// The user's language, number format and date format, read from the locale settings
// without touching the process's own locale.
#pragma once

#include <string>

namespace zelvar {

// True when the first set of LC_ALL, LC_MESSAGES and LANG names the Russian language
// ("ru", "ru_RU.UTF-8", "ru_UA@..."); "C", Ukrainian, English and the rest are not.
bool IsSystemLanguageRussian();
// The decimal separator of the user's number format (LC_ALL, else LC_NUMERIC, else LANG)
// as UTF-8 text; "." when the locale is unset, not installed or not readable.
std::string UserDecimalSeparator();
// Today's date in the user's date format (LC_ALL, else LC_TIME, else LANG), for example
// "22.12.2026" in a Russian locale.
std::string UserShortDateToday();

}  // namespace zelvar
