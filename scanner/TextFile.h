// Reading the small text files of a client whole, with a size cap.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

// The file's bytes, a leading UTF-8 byte-order mark dropped; nullopt when it cannot be
// read or holds more than maxBytes.
std::optional<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes);

// Lines split at CR LF, LF or CR; a last line without a line end counts, a final line end
// adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace zelvar
