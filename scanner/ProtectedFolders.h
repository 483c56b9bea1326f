// Outside input (paths.xml, the extended list) must never make the scan walk a folder
// whose removal would be a disaster: a filesystem or drive root, the user's home or a
// folder above it, the client folder or a folder above it, the client's game folders
// (res, win32, win64) or anything in them, the folders the Wine prefix needs for itself;
// nor list one of the client's main files.
#pragma once

#include <string>
#include <vector>

namespace zelvar {

class TProtectedFolders {
 public:
  // winePrefix may be empty; its drive roots (dosdevices/<letter>:) are protected too.
  // mainFiles and gameFolders: ClientMainFiles and ClientGameFolders of the client.
  TProtectedFolders(const std::string& clientPath, const std::string& homeDir, const std::string& winePrefix,
                    const std::vector<std::string>& mainFiles = {}, const std::vector<std::string>& gameFolders = {});

  // True when folder, with its links resolved, is one of the protected folders or the
  // root of a mounted file system.
  bool IsProtected(const std::string& folder) const;
  // True when path, with the links of its parent folders resolved, lies inside the
  // client folder (or is the client folder itself when allowClientItself).
  bool IsInsideClient(const std::string& path, bool allowClientItself) const;
  // True when path (links of its folders resolved) is one of the client's main files.
  bool IsClientMainFile(const std::string& path) const;
  // True when path lies in one of the client's game folders or is one.
  bool IsInGameFolder(const std::string& path) const;

 private:
  bool IsResolvedInGameFolder(const std::string& resolved) const;

  std::string client_;  // resolved, without trailing separator
  std::string prefix_;  // resolved, without trailing separator; empty outside a prefix
  std::vector<std::string> protected_;
  std::vector<std::string> mainFiles_;    // sorted, resolved as ResolvedEntry
  std::vector<std::string> gameFolders_;  // resolved
};

// The path with its links resolved as far as it exists, "." and ".." folded, no trailing
// separator ("/" for the root).
std::string ResolvedPath(const std::string& path);
// The same with the last component kept as it is: a link there names the link itself.
std::string ResolvedEntry(const std::string& path);

}  // namespace zelvar
