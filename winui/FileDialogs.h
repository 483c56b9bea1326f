// The frontend's file questions in the system's own dialogs (IFileOpenDialog,
// IFileSaveDialog): the filter pairs, the file shown first and its folder, the checks asked.
#pragma once

#include "frontend/FileQuestion.h"

#include <windows.h>

#include <optional>
#include <string>

namespace zelvar::winui {

// The chosen path, or nothing when the user cancelled (or the dialog could not open).
std::optional<std::string> AskFileInDialog(HWND owner, const RFileQuestion& question);

}  // namespace zelvar::winui
