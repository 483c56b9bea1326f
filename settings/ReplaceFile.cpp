/*
 * Writes new contents to a temporary file in the target's own folder, then renames it over the
 * target. The target itself is not opened for writing, so a failed write leaves it whole. A
 * failure at either stage leads to the same clean-up.
 */
#include "settings/ReplaceFile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>

namespace zelvar {
namespace {

namespace fs = std::filesystem;

// A name of its own for every writer, so two saves at once never share a half-written file.
std::string TemporaryNameBeside(const std::string& fileName) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device random;
  std::string name = fileName + ".tmp-";
  for (int i = 0; i < 4; ++i) {
    // Each draw gives its low 8 bits as two digits, the low one first: 0x3a adds "a3".
    const unsigned value = random();
    for (int shift = 0; shift < 8; shift += 4) name += kHex[(value >> shift) & 0xF];
  }
  return name;
}

std::error_code LastError() {
  // A stream can fail without setting errno; code 0 would then pass for success.
  const int code = errno;
  return code != 0 ? std::error_code(code, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

std::error_code WriteNewFile(const std::string& name, std::string_view contents) {
  errno = 0;
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  if (!file) return LastError();
  file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  file.flush();
  if (!file) return LastError();
  file.close();
  if (!file) return LastError();
  return {};
}

}  // namespace

std::error_code ReplaceFileContents(const std::string& fileName, std::string_view contents) {
  const std::string temporary = TemporaryNameBeside(fileName);
  std::error_code error = WriteNewFile(temporary, contents);
  if (!error) {
    std::error_code ignored;
    const fs::file_status old = fs::status(fileName, ignored);
    if (fs::is_regular_file(old)) fs::permissions(temporary, old.permissions(), ignored);
    fs::rename(temporary, fileName, error);
  }
  if (error) {
    // A separate code keeps the clean-up from overwriting the cause.
    std::error_code ignored;
    fs::remove(temporary, ignored);
  }
  return error;
}

}  // namespace zelvar
