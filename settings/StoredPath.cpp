/*
 * Turns a path into Base64 text and back; a mark at the front of the decoded bytes tells the
 * decoder which of two encodings follows.
 */
#include "settings/StoredPath.h"

#include "core/Base64.h"
#include "core/CodePage1251.h"

namespace zelvar {
namespace {

constexpr std::string_view kOwnBytesMark = "\xEF\xBB\xBF";

// substr stops at the end of the data, so input shorter than the mark, even empty, compares
// unequal and throws nothing.
bool StartsWithMark(std::string_view bytes) { return bytes.substr(0, kOwnBytesMark.size()) == kOwnBytesMark; }

}  // namespace

std::string EncodeStoredPath(const std::string& path) {
  const std::optional<std::string> codePage = Utf8ToCp1251(path);
  if (codePage && !StartsWithMark(*codePage)) return Base64Encode(*codePage);
  return Base64Encode(std::string(kOwnBytesMark) + path);
}

std::optional<std::string> DecodeStoredPath(std::string_view base64) {
  std::optional<std::string> bytes = Base64Decode(base64);
  if (!bytes) return std::nullopt;
  if (StartsWithMark(*bytes)) return bytes->substr(kOwnBytesMark.size());
  return Cp1251ToUtf8(*bytes);
}

}  // namespace zelvar
