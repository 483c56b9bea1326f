#include "winui/Mnemonics.h"

#include <cwctype>

namespace zelvar::winui {
namespace {

wchar_t Folded(wchar_t c) {
  // Cyrillic capitals (U+0410..U+042F, Ё) fold like the Latin ones.
  if (c >= 0x0410 && c <= 0x042F) return static_cast<wchar_t>(c + 0x20);
  if (c == 0x0401) return 0x0451;
  return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

bool Markable(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
         (c >= 0x0400 && c <= 0x045F);
}

// Where the mark goes: a free first letter of a word, else any free letter; npos for none.
std::size_t Choose(const std::wstring& caption, const std::wstring& taken) {
  auto free = [&](std::size_t i) {
    return Markable(caption[i]) && taken.find(Folded(caption[i])) == std::wstring::npos;
  };
  for (std::size_t i = 0; i < caption.size(); ++i)
    if ((i == 0 || !Markable(caption[i - 1])) && free(i)) return i;
  for (std::size_t i = 0; i < caption.size(); ++i)
    if (free(i)) return i;
  return std::wstring::npos;
}

}  // namespace

std::vector<std::wstring> WithMnemonics(const std::vector<std::wstring>& captions, std::wstring taken) {
  for (wchar_t& c : taken) c = Folded(c);
  std::vector<std::wstring> marked;
  marked.reserve(captions.size());
  for (const std::wstring& caption : captions) {
    const std::size_t at = Choose(caption, taken);
    if (at != std::wstring::npos) taken += Folded(caption[at]);
    std::wstring text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
      if (i == at) text += L'&';
      text += caption[i];
      if (caption[i] == L'&') text += L'&';
    }
    marked.push_back(std::move(text));
  }
  return marked;
}

}  // namespace zelvar::winui
