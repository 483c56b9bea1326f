// Reading a whole file of outside input, read-only and with a size cap.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace zelvar {

enum class ReadStatus {
  Ok,
  Missing,  // no regular file there (nothing, a folder, a device or a pipe)
  TooLarge,
  Failed,
};

struct RFileText {
  ReadStatus Status = ReadStatus::Failed;
  std::string Text;  // the bytes as stored, when Status is Ok
};

// The file's bytes when it is a regular file (links followed) of at most maxBytes.
RFileText ReadFileCapped(const std::string& path, std::size_t maxBytes);

}  // namespace zelvar
