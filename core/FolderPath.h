// Folder path text shared by every layer: native paths with '/', folder paths ending with it.
#pragma once

#include <string>
#include <vector>

namespace zelvar {

// The path without its trailing separators; the root "/" stays as it is.
std::string WithoutTrailingSeparators(std::string path);
// The path ending with one separator as a folder path does; an empty path stays empty.
std::string IncludeTrailingSeparator(std::string path);
// The last component of a path: after the last separator, or the whole path.
std::string FileNameOf(const std::string& path);
// The folder that holds path as system calls take it: no trailing separator, "/" for a
// path right below the root, "." for a bare name.
std::string ContainingFolder(const std::string& path);
// A folder path without trailing separator, then each folder above it, "/" last.
std::vector<std::string> FolderAndItsParents(const std::string& folder);

}  // namespace zelvar
