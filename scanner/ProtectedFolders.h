// Outside input (paths.xml, the extended list) must never make the scan walk a folder
// whose removal would be a disaster: a filesystem or drive root, the user's home or a
// folder above it, the client folder or a folder above it.
#pragma once

#include <string>
#include <vector>

namespace zelvar {

class TProtectedFolders {
 public:
  // winePrefix may be empty; its drive roots (dosdevices/<letter>:) are protected too.
  TProtectedFolders(const std::string& clientPath, const std::string& homeDir, const std::string& winePrefix);

  // True when folder, with its links resolved, is one of the protected folders or the
  // root of a mounted file system.
  bool IsProtected(const std::string& folder) const;
  // True when path, with the links of its parent folders resolved, lies inside the
  // client folder (or is the client folder itself when allowClientItself).
  bool IsInsideClient(const std::string& path, bool allowClientItself) const;

 private:
  std::string client_;  // resolved, without trailing separator
  std::vector<std::string> protected_;
};

// The path with its links resolved as far as it exists, "." and ".." folded, no trailing
// separator ("/" for the root).
std::string ResolvedPath(const std::string& path);

}  // namespace zelvar
