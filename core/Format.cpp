/*
 * Turns byte counts and plain counts into text. A size picks its unit first, is divided by it and
 * printed with two decimals, whose point then gives way to the separator all calls share.
 */
#include "core/Format.h"

#include <charconv>
#include <system_error>
#include <utility>

namespace zelvar {
namespace {

std::string gDecimalSeparator = ".";

struct Unit {
  double divisor;
  const char* name;
};

// The tests are strictly "greater than one": exactly 1 GiB is still 1024.00 MB.
Unit UnitFor(std::int64_t bytes) {
  // Zero and negative counts pass neither test and end up in Kb.
  if (bytes / 1073741824.0 > 1.0) return {1073741824.0, " GB"};
  if (bytes / 1048576.0 > 1.0) return {1048576.0, " MB"};
  return {1024.0, " Kb"};
}

// "%.2f" with our separator; std::to_chars ignores the C locale.
std::string TwoDecimals(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  if (error != std::errc()) return "?";
  std::string text(buffer, end);
  if (const auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, gDecimalSeparator);
  return text;
}

}  // namespace

void SetDecimalSeparator(std::string separator) {
  // An empty separator would make "1.50" read "150".
  gDecimalSeparator = separator.empty() ? std::string(".") : std::move(separator);
}

const std::string& DecimalSeparator() { return gDecimalSeparator; }

std::string FormatSize(std::int64_t bytes) {
  const Unit unit = UnitFor(bytes);
  return TwoDecimals(bytes / unit.divisor) + unit.name;
}

std::string FormatSizePair(std::int64_t part, std::int64_t whole) {
  const Unit unit = UnitFor(whole);
  return TwoDecimals(part / unit.divisor) + "/" + TwoDecimals(whole / unit.divisor) + unit.name;
}

std::string FormatCount(std::uint64_t count, unsigned language) {
  const std::string digits = std::to_string(count);
  // A string, not a char: the no-break space takes two bytes in UTF-8.
  const std::string separator = language == 0 ? "\xC2\xA0" : ",";
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come: "200029" gets its separator at i = 3, with 3 left; i != 0
    // keeps one off the front.
    if (i != 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}

}  // namespace zelvar
