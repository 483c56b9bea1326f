// Files and the independent ZIP tools that judge our archives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ShellCommand.h"
#include "tests/support/TempTree.h"

namespace zelvar::test {

// Writes bytes to path, creating the parent folders.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// Text that Deflate64 shrinks well.
std::string CompressibleText(std::size_t bytes);
// Bytes that do not compress.
std::string RandomBytes(std::size_t bytes, std::uint32_t seed);

// The command's standard output and standard error together.
RCommandResult RunCommand(const std::string& command);

// zipinfo's view of one entry.
struct RZipEntry {
  std::string Mode;    // "-rw-r--r--"
  std::string Method;  // "stor", "d64N", ...
};
// Every entry by name, as zipinfo lists them; an empty map when zipinfo fails.
std::map<std::string, RZipEntry> ZipEntries(const std::string& zip);
std::vector<std::string> ZipNames(const std::string& zip);
// True when both unzip -t and 7z t find the archive sound.
::testing::AssertionResult ArchiveIsSound(const std::string& zip);
// The names of the files in folder that are not name (leftover temporary files).
std::vector<std::string> OtherFiles(const std::string& folder, const std::string& name);

}  // namespace zelvar::test
