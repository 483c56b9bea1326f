// The folders that no deletion may ever remove, whatever a scan or paths.xml says:
// filesystem roots, the home folder, the client folder, the roaming application data
// folder, the Wine prefix and its drive, and every folder above them.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace zelvar {

class TRemovalGuard {
 public:
  // Each folder given is protected together with all of its parents.
  explicit TRemovalGuard(const std::vector<std::string>& keep);

  // True when folder is one of the protected folders (compared as written and, when it
  // exists, as the real folder it names).
  bool IsProtected(const std::string& folder) const;

 private:
  void Protect(const std::string& folder);
  std::unordered_set<std::string> protected_;
};

// A folder path in one comparable form: absolute, "." and ".." resolved, no trailing separator.
std::string NormalFolder(const std::string& folder);

}  // namespace zelvar
