// Mnemonics for a set of captions shown together (one window's buttons, one menu): each
// caption gets a letter of its own, marked with "&", where one is still free.
#pragma once

#include <string>
#include <vector>

namespace zelvar::winui {

// The captions with "&" before the chosen letter (the first letter of a word first, then any
// letter or digit) and every "&" of the text itself doubled. Letters are compared without
// case, Cyrillic ones too; taken names letters already in use elsewhere.
std::vector<std::wstring> WithMnemonics(const std::vector<std::wstring>& captions, std::wstring taken = {});

}  // namespace zelvar::winui
