// Real torrents for tests: mktorrent writes them from a folder or a file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "integrity/WOTUpdate.h"
#include "tests/support/ShellCommand.h"

namespace zelvar {

// Readable failure messages for file lists.
inline void PrintTo(const RFileInfo& file, std::ostream* os) {
  *os << "{\"" << file.FileName << "\", " << file.Size << "}";
}

}  // namespace zelvar

namespace zelvar::testing {

// pieceExponent: log2 of the piece size, small so that a small tree has several pieces.
inline bool MakeTorrent(const std::filesystem::path& source, const std::filesystem::path& torrent,
                        int pieceExponent = 15) {
  std::filesystem::create_directories(torrent.parent_path());
  std::filesystem::remove(torrent);  // mktorrent never overwrites
  const std::string command = "mktorrent -l " + std::to_string(pieceExponent) + " -o " +
                              test::ShellQuoted(torrent.string()) + " " + test::ShellQuoted(source.string()) +
                              " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace zelvar::testing
