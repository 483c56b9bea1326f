// Qt's own texts (standard buttons, file dialogs) in the language the window shows.
#pragma once

#include <cstdint>

namespace zelvar {

// Russian (0) loads Qt's Russian translation, English (1) goes back to Qt's built-in
// texts. False when the Russian translation is not installed (qt6-translations-l10n).
bool UseQtTranslations(std::uint16_t language);

}  // namespace zelvar
