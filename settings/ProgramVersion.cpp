/*
 * Turns a dotted version into four plain decimal numbers, one part per loop pass, and answers
 * malformed input with one fixed text.
 */
#include "settings/ProgramVersion.h"

#include "BuildConfig.h"

#include <charconv>

namespace zelvar {

std::string FourPartVersion(std::string_view text) {
  static const std::string kUnknown = "0.0.0.0";
  std::string result;
  int parts = 0;
  while (true) {
    const std::size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    unsigned value = 0;
    // from_chars stops at the first non-digit, so "4b" leaves end short and is refused; "01"
    // becomes 1.
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // A version resource holds 16-bit numbers; the check keeps both forms alike.
    if (part.empty() || error != std::errc() || end != part.data() + part.size() || value > 0xFFFF || ++parts > 4)
      return kUnknown;
    result += (result.empty() ? "" : ".") + std::to_string(value);
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  // "1.4" leaves parts at 2, so two zeros follow.
  for (; parts < 4; ++parts) result += ".0";
  return result;
}

std::string ProgramVersionText() { return FourPartVersion(build::kVersion); }

}  // namespace zelvar
