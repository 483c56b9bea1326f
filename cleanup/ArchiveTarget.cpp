#include "cleanup/ArchiveTarget.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "client/ClientMainFiles.h"
#include "client/PathText.h"
#include "platform/FileSystem.h"

namespace zelvar {

namespace fs = std::filesystem;

namespace {

bool IsPresent(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(FsPath(path), ec).type() != fs::file_type::not_found && !ec;
}

// Two names of one file: the same text once normalised, or the same file on the disk.
bool SameFile(const std::string& a, const std::string& b) {
  if (FsPath(a).lexically_normal() == FsPath(b).lexically_normal()) return true;
  std::error_code ec;
  return fs::equivalent(FsPath(a), FsPath(b), ec) && !ec;
}

std::string Numbered(const std::string& path, int n) {
  const std::string ext = ExtractFileExt(path);
  return path.substr(0, path.size() - ext.size()) + "_" + std::to_string(n) + ext;
}

}  // namespace

std::string NextFreeArchiveName(const std::string& wanted) {
  std::string path = wanted;
  for (int n = 2; IsPresent(path); ++n) path = Numbered(wanted, n);
  return path;
}

bool LooksLikeZip(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  char magic[4] = {};
  if (!in.read(magic, 4)) return false;
  return magic[0] == 'P' && magic[1] == 'K' &&
         ((magic[2] == '\x03' && magic[3] == '\x04') || (magic[2] == '\x05' && magic[3] == '\x06'));
}

RArchiveTarget ChooseArchiveTarget(const std::string& wanted, bool named, bool overwriteConfirmed,
                                   const RWOTInfo& client) {
  if (wanted.empty()) return {{}, "no backup file name is set"};
  // Checked before anything is made: a name ending in a separator is no file to write.
  if (wanted.back() == '/' || KindOfPath(wanted) == PathKind::Folder)
    return {{}, wanted + " names a folder, not the archive's file"};
  for (const std::string& file : ClientMainFiles(client))
    if (SameFile(wanted, file)) return {{}, wanted + " is one of the client's own files"};

  if (!named) return {NextFreeArchiveName(wanted), {}};
  if (!IsPresent(wanted)) return {wanted, {}};
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(FsPath(wanted), ec)) || !LooksLikeZip(wanted))
    return {{}, wanted + " exists and is not a ZIP archive"};
  if (!overwriteConfirmed) return {{}, wanted + " exists and replacing it was not confirmed"};
  return {wanted, {}};
}

}  // namespace zelvar
