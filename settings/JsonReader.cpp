#include "settings/JsonReader.h"

#include "core/Utf8.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace zelvar {
namespace {

constexpr bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::int32_t Clamped(std::size_t n) {
  return n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
             ? std::numeric_limits<std::int32_t>::max()
             : static_cast<std::int32_t>(n);
}

// Fills line, column, position and symbol for the reader's stop at byte offset `stop`
// (0-based; text.size() when the text ended too early).
void Locate(std::string_view text, std::size_t stop, RSOResult& result) {
  std::size_t line = 1;
  std::size_t column = 1;
  std::size_t position = 1;
  for (std::size_t i = 0; i < stop; ++i) {
    if (IsContinuationByte(text[i])) continue;
    ++position;
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  result.Line = Clamped(line);
  result.Column = Clamped(column);
  result.Position = Clamped(position);
  if (stop < text.size()) {
    std::size_t end = stop;
    result.Symbol = DecodeUtf8(text, end) == kInvalidCodePoint ? std::string("\xEF\xBF\xBD")  // U+FFFD
                                                               : std::string(text.substr(stop, end - stop));
  }
}

// Byte offset of the bracket that opens level maxDepth + 1, counted outside strings and
// comments the way the parser reads them; npos when the text stays within maxDepth.
std::size_t FindNestingBeyond(std::string_view text, std::size_t maxDepth) {
  std::size_t depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case '"':
        for (++i; i < text.size() && text[i] != '"'; ++i)
          if (text[i] == '\\') ++i;
        break;
      case '/':
        if (i + 1 < text.size() && text[i + 1] == '/') {
          i = std::min(text.find('\n', i), text.size());
        } else if (i + 1 < text.size() && text[i + 1] == '*') {
          const std::size_t end = text.find("*/", i + 2);
          i = end == std::string_view::npos ? text.size() : end + 1;
        }
        break;
      case '[':
      case '{':
        if (++depth > maxDepth) return i;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return std::string_view::npos;
}

}  // namespace

RSOResult ParseSuperObject(std::string_view text) {
  RSOResult result;
  if (const std::size_t deep = FindNestingBeyond(text, kMaxJsonDepth); deep != std::string_view::npos) {
    result.Error = result.TooDeep = true;
    Locate(text, deep, result);
    return result;
  }
  try {
    result.Data = nlohmann::json::parse(text, /*callback=*/nullptr, /*allow_exceptions=*/true,
                                        /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& error) {
    result.Error = true;
    // error.byte is the 1-based index of the last byte read: the offending one, or one
    // past the end when the text ended too early.
    const std::size_t stop = error.byte == 0 ? 0 : error.byte - 1;
    Locate(text, stop < text.size() ? stop : text.size(), result);
  } catch (const std::exception&) {
    result.Error = true;  // e.g. a number beyond double: where it is stays unknown
  }
  if (result.Error) result.Data.reset();
  return result;
}

}  // namespace zelvar
