/*
 * Makes valid UTF-8 from a received body, copying it unchanged after the mark when it is already
 * valid.
 */
#include "net/Utf8Text.h"

#include "core/Utf8.h"

namespace zelvar {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace

std::string DecodeUTF8Body(std::string_view body) {
  if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) body.remove_prefix(kByteOrderMark.size());
  if (IsValidUtf8(body)) return std::string(body);
  std::string text;
  // A replaced byte grows to three, hence the spare half: 100 bytes reserve 150.
  text.reserve(body.size() + body.size() / 2);
  // The loop relies on DecodeUtf8 to move pos forward.
  for (std::size_t pos = 0; pos < body.size();) {
    const char32_t codePoint = DecodeUtf8(body, pos);
    AppendUtf8(text, codePoint == kInvalidCodePoint ? kReplacementCharacter : codePoint);
  }
  return text;
}

}  // namespace zelvar
