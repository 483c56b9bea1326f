#include "cleanup/BackupFolderTree.h"

#include "core/FolderPath.h"
#include "platform/DirectoryWalker.h"
#include "platform/EntryExamination.h"

namespace zelvar {

namespace {

std::string CannotRead(const std::string& folder, const std::error_code& error) {
  return "cannot read the folder " + folder + ": " + error.message();
}

// Through the walker the scan and the removal use, so the backup sees the very names they
// see; the kinds come from the folder read itself, and a link is never entered.
std::string Walk(TDirectoryReader& folder, const std::string& path, const std::string& prefix, TBackupItemList& items,
                 bool withDotFolders) {
  RDirEntry entry;
  while (folder.Next(entry)) {
    const std::string child = path + "/" + entry.Name;
    if (entry.Kind == EntryKind::Folder) {
      if (entry.Name.front() == '.' && !withDotFolders) continue;
      TDirectoryReader sub = folder.OpenChild(entry.Name);
      if (!sub.IsOpen()) {
        if (sub.ReadError()) return CannotRead(child, sub.ReadError());
        continue;  // gone since the listing, or a link in its place: the removal does not enter it either
      }
      std::string problem = Walk(sub, child, prefix + entry.Name + "/", items, withDotFolders);
      if (!problem.empty()) return problem;
    } else if (entry.Kind == EntryKind::File || entry.Kind == EntryKind::Link) {
      items.Add(child, prefix + entry.Name);
    }
    // Pipes, sockets and devices hold no file content to keep.
  }
  if (folder.ReadError()) return CannotRead(path, folder.ReadError());
  return {};
}

}  // namespace

std::string AddFolderTree(const std::string& folder, const std::string& prefix, TBackupItemList& items,
                          bool withDotFolders) {
  const std::string root = WithoutTrailingSeparators(folder);
  REntryFacts facts;
  std::string reason;
  const EntryStatus status = InspectEntry(root, facts, reason);
  if (status == EntryStatus::Missing) return {};  // removed since the scan
  if (status != EntryStatus::Ok && facts.Kind != EntryKind::Link)
    return "cannot read the folder " + root + ": " + reason;
  if (facts.Kind == EntryKind::Link) {
    // The whole folder is a link: keep the link, as the deletion removes only the link.
    items.Add(root, WithoutTrailingSeparators(prefix));
    return {};
  }
  if (facts.Kind != EntryKind::Folder) return {};
  TDirectoryReader reader = TDirectoryReader::Open(root);
  if (!reader.IsOpen()) return reader.ReadError() ? CannotRead(root, reader.ReadError()) : std::string();
  return Walk(reader, root, prefix, items, withDotFolders);
}

}  // namespace zelvar
