// Replacing a file's contents so that a failure leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace zelvar {

// Writes the contents to a new file beside fileName and renames it over fileName, keeping
// the old file's permissions. On failure the new file is removed, fileName is untouched
// and the cause is returned.
std::error_code ReplaceFileContents(const std::string& fileName, std::string_view contents);

}  // namespace zelvar
