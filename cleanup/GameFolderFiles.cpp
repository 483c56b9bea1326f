#include "cleanup/GameFolderFiles.h"

#include "client/ClientMainFiles.h"
#include "client/GameWorld.h"
#include "client/PathText.h"
#include "core/AsciiCase.h"
#include "core/FolderPath.h"

namespace zelvar {
namespace {

bool StartsWithIgnoringCase(const std::string& text, const std::string& start) {
  return text.size() >= start.size() && SameTextAscii(std::string_view(text).substr(0, start.size()), start);
}

// The real form of a folder: the deepest part that is there resolved, the rest as written.
std::string RealFolderOrBelowIt(std::string folder) {
  std::string rest;
  for (;;) {
    if (const std::string real = RealFolder(folder); !real.empty()) return IncludeTrailingSeparator(real) + rest;
    const std::string above = ContainingFolder(folder);
    if (above == folder || above == ".") return {};
    rest.insert(0, FileNameOf(folder) + '/');
    folder = above;
  }
}

}  // namespace

TGameFolderFiles::TGameFolderFiles(const RWOTInfo& client) {
  if (client.ClientPath.empty()) return;
  client_ = IncludeTrailingSeparator(client.ClientPath);
  for (const std::string& folder : ClientGameFolders(client)) {
    folders_.push_back(IncludeTrailingSeparator(folder));
    if (std::string real = RealFolder(folder); !real.empty())
      real_.push_back(IncludeTrailingSeparator(LowerAscii(real)));
  }
}

bool TGameFolderFiles::Holds(const std::string& path) const {
  for (const std::string& folder : folders_)
    if (StartsWithIgnoringCase(path, folder)) return true;
  // Below the client by its text and in none of them: the removal never goes through a
  // link, so it cannot reach them from there.
  if (real_.empty() || StartsWithIgnoringCase(path, client_)) return false;
  const std::string parent = ContainingFolder(path);
  if (const auto known = known_.find(parent); known != known_.end()) return known->second;
  const std::string real = RealFolderOrBelowIt(parent);
  bool holds = false;
  if (!real.empty()) {
    const std::string folded = LowerAscii(IncludeTrailingSeparator(real));
    for (const std::string& folder : real_) holds = holds || folded.starts_with(folder);
  }
  known_.emplace(parent, holds);
  return holds;
}

}  // namespace zelvar
