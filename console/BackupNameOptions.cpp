/*
 * Puts the folder in first and the name second, so a relative name lands in the new folder and an
 * absolute one replaces both.
 */
#include "console/BackupNameOptions.h"

#include "client/PathText.h"
#include "core/FolderPath.h"
#include "platform/FileSystem.h"

namespace zelvar {

std::string ArchiveNameFromOptions(const std::string& current, const std::string& folder, const std::string& name) {
  std::string archive = current;
  if (!folder.empty()) archive = IncludeTrailingSeparator(folder) + FileNameOf(archive);
  if (!name.empty()) archive = JoinPath(ExtractFilePath(archive), name);
  return archive;
}

}  // namespace zelvar
