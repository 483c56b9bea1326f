#include "platform/LibraryCopy.h"

#include "core/AsciiCase.h"
#include "core/Sha256.h"
#include "core/Texts.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <mutex>
#include <system_error>
#include <vector>

namespace zelvar {
namespace {

struct RHeldCopy {
  TFile Pin;
  std::string Path;
  std::string Folder;
};

// Reached from the handlers that end the process, after static objects may be gone: never destroyed.
std::mutex& Guard() {
  static auto* guard = new std::mutex();
  return *guard;
}
RHeldCopy& Held() {
  static auto* held = new RHeldCopy();
  return *held;
}

void RemoveHeld(RHeldCopy& held) {
  held.Pin.Close();
  std::error_code ignored;
  if (!held.Path.empty()) RemovePath(held.Path, ignored);
  if (!held.Folder.empty()) RemovePath(held.Folder, ignored);  // only when empty
  held.Path.clear();
  held.Folder.clear();
}

// A folder under tempDir that no one had: a name already there is never shared.
std::string NewFolder(const std::string& tempDir, std::error_code& error) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string folder = tempDir + NewBracedGuid() + "/";
    if (FactsOfPath(folder).Kind != PathKind::Missing) continue;
    if (CreateFolders(folder, error)) return folder;
    return {};
  }
  error = std::make_error_code(std::errc::file_exists);
  return {};
}

std::string DigestOf(TFile& file, std::error_code& error) {
  TSha256 hash;
  std::vector<char> buffer(1 << 20);
  while (const auto got = file.Read(buffer.data(), buffer.size(), error)) {
    if (*got == 0) return hash.HexDigest();
    hash.Add(buffer.data(), *got);
  }
  return {};
}

std::string CannotWrite(const std::string& path, const std::error_code& error, unsigned language) {
  return TextWith(sLibraryCannotWrite, language, {path, error.message()});
}

}  // namespace

RLibraryCopy MakeLibraryCopy(std::string_view bytes, const std::string& name, const std::string& pinnedSha256,
                             const std::string& tempDir, unsigned language) {
  std::lock_guard lock(Guard());
  RHeldCopy& held = Held();
  RLibraryCopy copy;
  if (!held.Path.empty()) {
    copy.Error = "a copy of the library is held already: " + held.Path;
    return copy;
  }
  std::error_code error;
  held.Folder = copy.Folder = NewFolder(tempDir, error);
  if (held.Folder.empty()) {
    copy.Error = CannotWrite(tempDir, error, language);
    return copy;
  }
  held.Path = held.Folder + name;
  {
    TFile out = TFile::Open(held.Path, TFile::Access::WriteNew, error);
    if (!out.IsOpen()) {
      copy.Error = CannotWrite(held.Path, error, language);
      held.Path.clear();  // not ours: something was there
      RemoveHeld(held);
      return copy;
    }
    if (!out.Write(bytes.data(), bytes.size(), error) || !out.Flush(error)) {
      copy.Error = CannotWrite(held.Path, error, language);
      out.Close();
      RemoveHeld(held);
      return copy;
    }
  }
  // What is checked is what the pin then keeps as it is until the end of the run.
  held.Pin = TFile::Open(held.Path, TFile::Access::ReadPinned, error);
  const std::string digest = held.Pin.IsOpen() ? DigestOf(held.Pin, error) : std::string();
  if (digest.empty()) {
    copy.Error = TextWith(sLibraryCannotRead, language, {held.Path, error.message()});
    RemoveHeld(held);
    return copy;
  }
  if (digest != LowerAscii(pinnedSha256)) {
    copy.Error = TextWith(sLibraryTampered, language, {digest, LowerAscii(pinnedSha256)});
    RemoveHeld(held);
    return copy;
  }
  copy.Path = held.Path;
  return copy;
}

void RemoveLibraryCopy() {
  std::unique_lock lock(Guard(), std::try_to_lock);
  if (lock.owns_lock()) RemoveHeld(Held());
}

}  // namespace zelvar
