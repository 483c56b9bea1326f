#include "platform/FileRead.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zelvar {

RFileText ReadFileCapped(const std::string& path, std::size_t maxBytes) {
  namespace fs = std::filesystem;
  RFileText result;
  std::error_code ec;
  // The text is UTF-8 whatever the system's own encoding of paths.
  const fs::path file(std::u8string(path.begin(), path.end()));
  const fs::file_status status = fs::status(file, ec);
  // Never open anything but a regular file: a pipe would block the reader for good.
  if (!fs::is_regular_file(status)) {
    result.Status = ReadStatus::Missing;
    return result;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return result;
  // The size on disk may change while we read: the cap holds for what is read.
  std::string text;
  std::error_code sizeError;
  if (const auto size = fs::file_size(file, sizeError); !sizeError)
    text.reserve(std::min<std::uintmax_t>(size, maxBytes) + 1);
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes) {
      result.Status = ReadStatus::TooLarge;
      return result;
    }
  }
  if (in.bad()) return result;
  result.Status = ReadStatus::Ok;
  result.Text = std::move(text);
  return result;
}

}  // namespace zelvar
