#include "net/Utf8Text.h"

namespace zelvar {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::string DecodeUTF8Body(std::string_view body) {
  if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) body.remove_prefix(kByteOrderMark.size());
  std::string out;
  out.reserve(body.size());
  const std::size_t n = body.size();
  std::size_t i = 0;
  while (i < n) {
    const auto lead = static_cast<unsigned char>(body[i]);
    if (lead < 0x80) {
      out.push_back(body[i++]);
      continue;
    }
    int need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the next byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      if (lead == 0xE0) lo = 0xA0;  // overlong
      if (lead == 0xED) hi = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      if (lead == 0xF0) lo = 0x90;  // overlong
      if (lead == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    int taken = 0;
    while (taken < need && j < n) {
      const auto next = static_cast<unsigned char>(body[j]);
      if (next < lo || next > hi) break;
      lo = 0x80;
      hi = 0xBF;
      ++taken;
      ++j;
    }
    if (taken == need)
      out.append(body.substr(i, j - i));
    else
      out += kReplacement;  // the byte that broke the sequence starts the next one
    i = j;
  }
  return out;
}

}  // namespace zelvar
