/*
 * Splits the text at its line feeds, folds each paragraph into one shared list of lines, then
 * joins that list with the caller's separator. Width is counted in characters, by counting the
 * bytes that start one, while positions stay byte offsets; cuts fall only at ASCII blanks or after
 * a hyphen, so a multi-byte character is not split.
 */
#include "frontend/HintText.h"

#include <vector>

namespace zelvar {
namespace {

bool IsBreak(char c) { return c == ' ' || c == '\t' || c == '-'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// A byte that starts a character (not a UTF-8 continuation byte).
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

std::string TrimBlanks(const std::string& line) {
  std::size_t begin = 0, end = line.size();
  while (begin < end && IsBlank(line[begin])) ++begin;
  while (end > begin && IsBlank(line[end - 1])) --end;
  return line.substr(begin, end - begin);
}

// One paragraph (no line feeds) into lines.
void FoldParagraph(const std::string& text, std::size_t width, std::vector<std::string>& lines) {
  std::size_t lineStart = 0;
  std::size_t lastBreak = std::string::npos;  // byte just after the last break character
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // After a cut at a blank, lineStart may lie ahead of i; the bytes dropped there must not count
    // towards the new line.
    if (i < lineStart || !StartsCharacter(text[i])) continue;
    ++columns;
    if (columns > width) {
      std::size_t cut = std::string::npos;
      if (IsBlank(text[i]))
        cut = i;  // a blank past the end ends the line itself
      else if (lastBreak != std::string::npos && lastBreak > lineStart)
        cut = lastBreak;
      if (cut != std::string::npos) {
        lines.push_back(TrimBlanks(text.substr(lineStart, cut - lineStart)));
        lineStart = cut;
        while (lineStart < text.size() && IsBlank(text[lineStart])) ++lineStart;
        lastBreak = std::string::npos;
        columns = 0;
        // The characters already read past the cut belong to the new line. With width 5, "ab cdef"
        // overflows at "e": "ab" is pushed, and "cde" sets columns to 3.
        for (std::size_t j = lineStart; j <= i; ++j)
          if (StartsCharacter(text[j])) ++columns;
      }
    }
    if (IsBreak(text[i]) && i >= lineStart) lastBreak = i + 1;
  }
  // An empty paragraph still pushes an empty line, so blank lines in the text survive.
  lines.push_back(TrimBlanks(text.substr(std::min(lineStart, text.size()))));
}

}  // namespace

std::string WrapHint(const std::string& text, std::size_t width, const std::string& lineBreak) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    FoldParagraph(paragraph, width, lines);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += lineBreak;
    out += lines[i];
  }
  return out;
}

}  // namespace zelvar
