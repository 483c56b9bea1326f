/*
 * Reads a file whole through ReadFileCapped and drops a leading byte-order mark. The status is
 * stored before the early return, so callers learn the cause of a nullopt.
 */
#include "scanner/TextFile.h"

#include "platform/FileRead.h"

#include <string_view>

namespace zelvar {

std::optional<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes, ReadStatus* status) {
  RFileText file = ReadFileCapped(path, maxBytes);
  if (status) *status = file.Status;
  if (file.Status != ReadStatus::Ok) return std::nullopt;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (file.Text.starts_with(kByteOrderMark)) file.Text.erase(0, kByteOrderMark.size());
  return std::move(file.Text);
}

}  // namespace zelvar
