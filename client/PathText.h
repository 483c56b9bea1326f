// Path text the way the client search takes paths apart: native paths with '/', folder
// paths ending with it.
#pragma once

#include <string>
#include <string_view>

#include "core/FolderPath.h"      // IncludeTrailingSeparator, WithoutTrailingSeparators
#include "platform/FileSystem.h"  // AbsolutePath, FileExists, DirectoryExists

namespace zelvar {

// Up to and including the last separator; empty when there is none.
std::string ExtractFilePath(std::string_view path, std::string_view separators = "/");
// From the last dot of the file name on (".exe"); empty when the name has no dot.
std::string ExtractFileExt(std::string_view path, std::string_view separators = "/");
// The folder above a folder path (given with or without the separator), with the
// separator; empty for the root, which has none above it.
std::string ParentFolder(std::string_view folder);
// The game's own 32- and 64-bit folders: a folder named exactly "win32" or "win64" (any
// letter case). Only such a folder directly holding the program is stepped out of; a
// folder above the client whose name merely holds the text ("win32games") is not one.
bool IsBitnessFolder(std::string_view folder);
// The path with its extension replaced (or, without one, with extension appended).
std::string ChangeExtension(const std::string& path, const std::string& extension);

}  // namespace zelvar
