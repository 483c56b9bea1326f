// A message for a user who may have no console to read it in.
#pragma once

#include <string>

namespace zelvar {

// Shows text in a message box with the information icon and waits for its OK. False
// where the system gives a console program none (Linux: the caller writes to standard
// error instead).
bool ShowNoticeBox(const std::string& caption, const std::string& text);

}  // namespace zelvar
