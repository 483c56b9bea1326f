// UTF-8 to and from the library's wide strings (UTF-32 on Linux, UTF-16 on Windows).
#pragma once

#include <string>
#include <string_view>

namespace zelvar::sevenzip {

// Bytes that are not UTF-8 (a Linux file name may hold any bytes) become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace zelvar::sevenzip
