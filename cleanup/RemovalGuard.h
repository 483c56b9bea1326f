// What no deletion may ever remove, whatever a scan or paths.xml says: filesystem roots,
// the home folder, the client folder, the roaming application data folder, the Wine
// prefix and its drive, every folder above them, the folders the prefix needs for itself;
// and single files: the client's main files and the backup just written.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace zelvar {

class TRemovalGuard {
 public:
  // Each folder given is protected together with all of its parents; each file given is
  // protected itself; winePrefix (may be empty) protects its own system folders.
  explicit TRemovalGuard(const std::vector<std::string>& keep, const std::vector<std::string>& keepFiles = {},
                         const std::string& winePrefix = {});

  // True when folder is one of the protected folders (compared as written and, when it
  // exists, as the real folder it names).
  bool IsProtected(const std::string& folder) const;
  // True when path (its folder's links resolved, the entry itself not) is a kept file.
  bool IsProtectedFile(const std::string& path) const;

 private:
  void Protect(const std::string& folder);
  std::unordered_set<std::string> protected_;
  std::unordered_set<std::string> files_;
  std::unordered_set<std::string> fileNames_;  // a cheap first test: most entries differ by name
  std::string prefix_;  // real folder of the Wine prefix, or empty
};

// A folder path in one comparable form: absolute, "." and ".." resolved, no trailing separator.
std::string NormalFolder(const std::string& folder);

}  // namespace zelvar
