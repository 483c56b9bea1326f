// Hints as the window shows them: long texts folded into short lines.
#pragma once

#include <cstddef>
#include <string>

namespace zelvar {

// Folds UTF-8 text into lines of at most width characters, breaking after a tab, a space
// or a hyphen; a word longer than a line stays whole. Blanks at a break are dropped.
std::string WrapHint(const std::string& text, std::size_t width = 60, const std::string& lineBreak = "\n");

}  // namespace zelvar
