#include "platform/FileRead.h"

#include "platform/FileSystem.h"

#include <algorithm>

namespace zelvar {

RFileText ReadFileCapped(const std::string& path, std::size_t maxBytes) {
  RFileText result;
  // Never open anything but a regular file: a pipe would block the reader for good.
  if (KindOfPathFollowing(path) != PathKind::File) {
    result.Status = ReadStatus::Missing;
    return result;
  }
  std::error_code error;
  TFile in = TFile::Open(path, TFile::Access::Read, error);
  if (!in.IsOpen()) return result;
  const RPathFacts facts = in.Facts();
  if (facts.Kind != PathKind::File) {
    result.Status = ReadStatus::Missing;
    return result;
  }
  // The size on disk may change while we read: the cap holds for what is read.
  std::string text;
  text.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(facts.Size, maxBytes)) + 1);
  char buffer[64 * 1024];
  for (;;) {
    const std::optional<std::size_t> got = in.Read(buffer, sizeof buffer, error);
    if (!got) return result;
    if (*got == 0) break;
    text.append(buffer, *got);
    if (text.size() > maxBytes) {
      result.Status = ReadStatus::TooLarge;
      return result;
    }
  }
  result.Status = ReadStatus::Ok;
  result.Text = std::move(text);
  return result;
}

}  // namespace zelvar
