// The process-wide interface language.
#pragma once

#include <cstdint>
#include <string>

namespace zelvar {

// The two interface languages, as the text table indexes them.
constexpr std::uint16_t kRussian = 0;
constexpr std::uint16_t kEnglish = 1;

// 0 = Russian, 1 = English; always one of the two.
inline std::uint16_t LanguageIndex = 0;

// A text pair written in place: Russian when LanguageIndex is 0, otherwise English.
inline const std::string& Tr(const std::string& russian, const std::string& english) {
  return LanguageIndex == 0 ? russian : english;
}
inline const char* Tr(const char* russian, const char* english) { return LanguageIndex == 0 ? russian : english; }

// The same in the language given: Russian for 0, otherwise English.
inline const std::string& Tr(std::uint16_t language, const std::string& russian, const std::string& english) {
  return language == 0 ? russian : english;
}
inline const char* Tr(std::uint16_t language, const char* russian, const char* english) {
  return language == 0 ? russian : english;
}

}  // namespace zelvar
