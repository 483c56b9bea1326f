// The user's language and number format.
#pragma once

namespace zelvar {

// True when the locale (LC_ALL, LC_MESSAGES, LANG, in that order) is Russian.
bool IsSystemLanguageRussian();
// The decimal separator of the user's number format (LC_ALL, LC_NUMERIC, LANG).
char UserDecimalSeparator();

}  // namespace zelvar
