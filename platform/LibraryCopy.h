// A library that the program carries inside its own file, placed where the system can
// load it: a copy in a new folder of its own under the temporary folder, proved by its
// SHA-256 before anything loads it, kept unchangeable and in place for the rest of the
// run, and removed at its end.
#pragma once

#include <string>
#include <string_view>

namespace zelvar {

struct RLibraryCopy {
  std::string Path;    // the checked copy, to load; empty when there is none
  std::string Folder;  // the folder made for it, with the separator; empty when none was made
  std::string Error;   // why there is no copy
};

// Writes bytes as name into a "{GUID}" folder under tempDir that was not there before,
// reads the file back through a handle that pins it (no other program may change, rename
// or remove it while the run holds it) and compares its SHA-256 with pinnedSha256 (hex
// digits, either case). A copy that does not match is removed with its folder at once and
// never handed out. One copy per process: while one is held, another call fails. The
// error is told in language (0 Russian, 1 English).
RLibraryCopy MakeLibraryCopy(std::string_view bytes, const std::string& name, const std::string& pinnedSha256,
                             const std::string& tempDir, unsigned language);

// Lets go of the copy and removes it and then its folder; nothing when there is none.
// Safe to call again, and from the handlers that end the process early (a console's
// second Ctrl-C, an exception nobody caught), where it gives up rather than wait.
void RemoveLibraryCopy();

}  // namespace zelvar
