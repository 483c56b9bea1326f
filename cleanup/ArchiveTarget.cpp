#include "cleanup/ArchiveTarget.h"

#include <system_error>

#include "client/ClientMainFiles.h"
#include "client/PathText.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace zelvar {

namespace {

// Anything at the path, a dangling link included; not when the system cannot tell.
bool IsPresent(const std::string& path) { return FactsOfPath(path).Kind != PathKind::Missing; }

// Two names of one file: the same text once normalised (in the letter case the system
// ignores), or the same file on the disk.
bool SameFile(const std::string& a, const std::string& b) {
  if (ComparablePathForm(AbsolutePath(a)) == ComparablePathForm(AbsolutePath(b))) return true;
  return IsSameEntry(a, b);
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
  std::error_code error;
  TFile in = TFile::Open(path, TFile::Access::Read, error);
  char magic[4] = {};
  std::size_t got = 0;
  while (in.IsOpen() && got < sizeof magic) {
    const std::optional<std::size_t> n = in.Read(magic + got, sizeof magic - got, error);
    if (!n || *n == 0) return false;
    got += *n;
  }
  if (got < sizeof magic) return false;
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
  if (KindOfPath(wanted) != PathKind::File || !LooksLikeZip(wanted))
    return {{}, wanted + " exists and is not a ZIP archive"};
  if (!overwriteConfirmed) return {{}, wanted + " exists and replacing it was not confirmed"};
  return {wanted, {}};
}

}  // namespace zelvar
