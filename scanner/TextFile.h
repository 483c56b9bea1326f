// Reading the small text files of a client whole, with a size cap.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/FileRead.h"

namespace zelvar {

// The file's bytes, a leading UTF-8 byte-order mark dropped; nullopt when it is not a
// regular file that can be read or holds more than maxBytes (status, when given, says which).
std::optional<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes, ReadStatus* status = nullptr);

}  // namespace zelvar
