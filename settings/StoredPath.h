// The form of a path inside Zelvar.json: Base64 of its bytes, so any path survives the
// JSON text unchanged.
//
// The Windows program stored code page 1251 bytes. A path that code page can hold is
// still stored that way, so both programs read each other's files. Any other path (a
// character outside the code page, or bytes that are not UTF-8) is stored as a UTF-8
// byte-order mark followed by the path's own bytes. No path in code page 1251 begins
// with those three bytes ("п»ї"); one that would is stored the second way too, so the
// two forms never mix up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

std::string EncodeStoredPath(const std::string& path);
// The path, or none when the text is not Base64.
std::optional<std::string> DecodeStoredPath(std::string_view base64);

}  // namespace zelvar
