/*
 * Cuts text into lines, marked spans and trimmed pieces as views into the caller's characters,
 * valid only while that text lives; SplitLinesOwned alone copies them.
 */
#include "core/TextLines.h"

namespace zelvar {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one break, any other CR or LF as one each: "a\r\nb\n\nc" gives "a", "b", an
    // empty line and "c". The length test keeps a CR at the very end from looking past the text.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::vector<std::string> SplitLinesOwned(std::string_view text) {
  const std::vector<std::string_view> lines = SplitLines(text);
  return {lines.begin(), lines.end()};
}

std::string_view Between(std::string_view text, std::string_view marker, std::string_view terminator) {
  const std::size_t begin = text.find(marker);
  if (begin == std::string_view::npos) return {};
  // The search for the terminator starts behind the marker, so both may be the same text.
  const std::string_view rest = text.substr(begin + marker.size());
  const std::size_t end = rest.find(terminator);
  return end == std::string_view::npos ? std::string_view{} : rest.substr(0, end);
}

std::string_view TrimBlanks(std::string_view text) {
  // Without the cast, UTF-8 bytes would be negative where char is signed and would be trimmed as
  // blanks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace zelvar
