// The kinds of file the game itself ships in its own folders, and what the update server's
// lists say they know of them. A list that leaves out a game file would make it foreign;
// a file of the game's kind counts as foreign only where the lists show they carry that
// kind in that very folder.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace zelvar {

// True when relativePath (below the client folder, either separator, any letter case) is
// a file of a kind the game ships where it lies: below res a package, a sound bank or its
// list, or a translation (.pkg, .bnk, .pck, .wem, .xml, .mo); below win32 or win64 a
// program, a library or the data beside them (.exe, .dll, .pak, .dat, .bin, .json).
bool IsGameFileKind(std::string_view relativePath);

// The folders and extensions of the files the lists name, folded.
class TListedKinds {
 public:
  void Add(std::string_view relativePath);
  // True when the lists name a file of relativePath's extension in its folder.
  bool Knows(std::string_view relativePath) const;

 private:
  std::unordered_set<std::string> kinds_;  // folder, a NUL, extension
};

}  // namespace zelvar
