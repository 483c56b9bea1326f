/*
 * Builds the helpers that can be put together from FactsOfPath, TDirectoryReader, RealPath and
 * TFile, with no system call of their own. Questions about kind and sameness follow links, while
 * listing refuses a folder that is itself a link.
 */
#include "platform/FileSystem.h"

#include "core/FolderPath.h"
#include "platform/Paths.h"

#include <string>

namespace zelvar {

PathKind KindOfPathFollowing(const std::string& path) { return FactsOfPath(path, LinkRule::Follow).Kind; }

bool FileExists(const std::string& path) { return KindOfPathFollowing(path) == PathKind::File; }

bool DirectoryExists(const std::string& path) { return KindOfPathFollowing(path) == PathKind::Folder; }

bool IsSameEntry(const std::string& a, const std::string& b) {
  const RPathFacts first = FactsOfPath(a, LinkRule::Follow);
  const RPathFacts second = FactsOfPath(b, LinkRule::Follow);
  // Two absent paths could carry equal default identities, so the kinds are tested before the
  // identities.
  return first.Kind != PathKind::Missing && second.Kind != PathKind::Missing && first.Identity == second.Identity;
}

std::vector<RDirEntry> ListFolder(const std::string& path, std::error_code& error) {
  error.clear();
  std::vector<RDirEntry> entries;
  TDirectoryReader reader = TDirectoryReader::Open(path);
  if (!reader.IsOpen()) {
    // The reader gives no error for a vanished folder, a non-folder or a refused link; callers
    // still need one to tell these from an empty folder.
    error = reader.ReadError() ? reader.ReadError() : std::make_error_code(std::errc::no_such_file_or_directory);
    return entries;
  }
  for (RDirEntry entry; reader.Next(entry);) entries.push_back(std::move(entry));
  // After a read that broke off, the entries found so far are returned along with the error.
  error = reader.ReadError();
  return entries;
}

bool CopyFileTo(const std::string& from, const std::string& to, std::error_code& error) {
  TFile source = TFile::Open(from, TFile::Access::Read, error);
  if (!source.IsOpen()) return false;
  // Judged on the open file and before the target is opened, because Access::Write empties it: a
  // refused source leaves the target untouched.
  if (source.Facts().Kind != PathKind::File) {
    error = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  TFile target = TFile::Open(to, TFile::Access::Write, error);
  if (!target.IsOpen()) return false;
  std::string buffer(64 * 1024, '\0');
  for (;;) {
    const std::optional<std::size_t> got = source.Read(buffer.data(), buffer.size(), error);
    if (!got) return false;
    if (*got == 0) break;
    if (!target.Write(buffer.data(), *got, error)) return false;
  }
  return target.Flush(error);
}

std::string WeaklyRealPath(const std::string& path) {
  const std::string program = PathFromUser(path);
  std::string head = WithoutTrailingSeparators(IsAbsolutePath(program) ? program : JoinPath(CurrentFolder(), program));
  std::string rest;
  // Moves one component at a time from head to rest until head resolves. If only "/data" exists
  // and links to "/mnt/d", "/data/new/x" becomes "/mnt/d/new/x".
  for (;;) {
    std::error_code error;
    if (const std::optional<std::string> real = RealPath(head, error))
      return WithoutTrailingSeparators(AbsolutePath(rest.empty() ? *real : JoinPath(*real, rest)));
    const auto slash = head.rfind('/');
    if (slash == std::string::npos || head == "/") break;
    rest = rest.empty() ? head.substr(slash + 1) : head.substr(slash + 1) + "/" + rest;
    head = slash == 0 ? std::string("/") : head.substr(0, slash);
  }
  return WithoutTrailingSeparators(AbsolutePath(program));
}

TFile& TFile::operator=(TFile&& other) noexcept {
  // Without this test a self-move would close the file and lose its handle.
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = kClosed;
  }
  return *this;
}

}  // namespace zelvar
