/*
 * Answers whether a path may be removed, from sets of protected folders and files built once by
 * the constructor. Folders are compared both as written and as their real path, so neither a link
 * nor another spelling leads around the protection. The game world kept beside the sets supplies
 * the reason when a path lies outside it.
 */
#include "cleanup/RemovalGuard.h"

#include "cleanup/FolderRemoval.h"

#include "core/FolderPath.h"
#include "core/WinePrefixFolders.h"
#include "platform/Paths.h"

#include <utility>

namespace zelvar {

TRemovalGuard::TRemovalGuard(const RRemovalBounds& bounds)
    : prefix_(bounds.WinePrefix.empty() ? std::string() : RealFolder(bounds.WinePrefix)), world_(bounds.World) {
  protected_.insert("/");
  for (const auto& file : bounds.KeepFiles) {
    if (file.empty()) continue;
    files_.insert(RealEntry(file));
    fileNames_.insert(FileNameOf(WithoutTrailingSeparators(file)));
  }
  for (const auto& folder : bounds.KeepFolders) {
    if (folder.empty()) continue;
    // The written form is entered even when no real folder can be found for it.
    Protect(LexicallyNormal(folder));
    if (std::string real = RealFolder(folder); !real.empty()) Protect(real);
  }
}

void TRemovalGuard::Protect(const std::string& folder) {
  for (std::string& each : FolderAndItsParents(folder)) protected_.insert(ComparablePathForm(std::move(each)));
}

bool TRemovalGuard::IsProtected(const std::string& folder) const {
  if (protected_.count(LexicallyNormal(folder)) != 0) return true;
  std::string real = RealFolder(folder);
  return !real.empty() && (protected_.count(real) != 0 || IsWinePrefixSystemFolder(real, prefix_));
}

bool TRemovalGuard::HoldsProtectedBelow(const std::string& folder) const {
  for (const std::string& base : {LexicallyNormal(folder), RealFolder(folder)}) {
    if (base.empty()) continue;
    // The added separator keeps /games2 from counting as inside /games; the root already ends in
    // one, and a second would match nothing.
    const std::string inside = base == "/" ? base : base + "/";
    for (const std::string& each : protected_)
      if (each.starts_with(inside)) return true;
  }
  return false;
}

std::string TRemovalGuard::OutsideReason(const std::string& path) const {
  const std::string why = world_.WhyOutside(path);
  return why.empty() ? std::string(kReasonOutside) : std::string(kReasonOutside) + ": " + why;
}

bool TRemovalGuard::IsProtectedFile(const std::string& path, const std::string& name) const {
  // Resolving a path costs a system call per folder on its way: only for a name that is kept.
  if (fileNames_.count(name) == 0) return false;
  // The name was only a hint: a file of the same name in another folder is not protected.
  return files_.count(RealEntry(path)) != 0;
}

}  // namespace zelvar
