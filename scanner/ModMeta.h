// A mod package's meta.xml: the id the game goes by, its version, name and description.
// The text is outside input: any bytes give a value or a reason, never a crash.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvar {

// Larger meta.xml files are not read: a real one is a few hundred bytes.
inline constexpr std::size_t kModMetaLimit = 64 * 1024;

struct RModMeta {
  std::string Id;
  std::string Name;
  std::string Version;
  std::string Description;
  std::string Problem;  // why the text gave no id; empty when it did
};

// Reads the text as UTF-8 (a byte-order mark skipped) or, when it declares that code page
// or is no valid UTF-8, as Windows-1251. Entities and CDATA are resolved, comments skipped,
// blanks around each value trimmed. The problem is told in language (0 Russian, 1 English).
RModMeta ParseModMeta(std::string_view bytes, unsigned language);

// Versions compared as numbers part by part ("1.9" < "1.26", "1.26" == "1.26.0"); a part
// that is not a number compares as text after the numbers. Negative, zero or positive.
int CompareVersions(std::string_view a, std::string_view b);

// True for a folder name that is a version: digits with at least one dot between them.
bool IsVersionFolderName(std::string_view name);

}  // namespace zelvar
