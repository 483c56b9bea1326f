// Where a backup goes: a default name never replaces a file, a name the user chose
// replaces only a ZIP archive and only when the user confirmed it, and no name may ever
// be one of the client's own files.
#pragma once

#include <string>

#include "client/WOTInfo.h"

namespace zelvar {

struct RArchiveTarget {
  std::string Path;     // the file to write; empty when refused
  std::string Refusal;  // why nothing may be written there
};

// named: the user chose this file (it is kept as it is); otherwise it is a default name,
// and an existing file makes it "<name>_2.zip", "<name>_3.zip", ...
RArchiveTarget ChooseArchiveTarget(const std::string& wanted, bool named, bool overwriteConfirmed,
                                   const RWOTInfo& client);

// The first of wanted, "<name>_2.zip", "<name>_3.zip", ... that nothing takes now.
std::string NextFreeArchiveName(const std::string& wanted);

// The file begins like a ZIP archive (a local header, or the end record of an empty one).
bool LooksLikeZip(const std::string& path);

}  // namespace zelvar
