// The version resource of a Windows executable (PE32 or PE32+), read by our own code so
// that it works on every platform: the fixed file version and the string tables.
// Files are outside input: every read is bounded and nothing is trusted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

// One string table of the version resource, e.g. "040904B0", with its name/value pairs
// in file order. Texts are UTF-8.
struct RPeStringTable {
  std::string Key;
  std::vector<std::pair<std::string, std::string>> Strings;
};

// What the version resource (RT_VERSION, VS_VERSION_INFO) holds.
struct RPeVersionInfo {
  // The fixed file information's file version, when the resource has a valid one.
  bool HasFixedInfo = false;
  std::uint32_t FileVersionMS = 0;
  std::uint32_t FileVersionLS = 0;
  // The first entry of \VarFileInfo\Translation: language in the low word, code page in
  // the high word.
  std::optional<std::uint32_t> Translation;
  std::vector<RPeStringTable> StringTables;
};

// The description and version of an executable; both empty when it has no version
// resource.
struct RFileVersionInfo {
  std::string Description;
  std::string Version;
};

// Reads the version resource from the bytes of a PE file; nullopt when the bytes are not
// a PE file or it has no readable version resource.
std::optional<RPeVersionInfo> ParsePeVersion(std::string_view bytes);
// The same for a file, opened read-only; only the parts needed are read.
std::optional<RPeVersionInfo> ReadPeVersion(const std::string& fileName);

// The fixed file version as four decimal numbers joined by ".", or empty text.
std::string FormatFileVersion(const RPeVersionInfo& info);
// The string table key that the translation rule picks: the first translation as eight
// upper-case hexadecimal digits, language first, else "040904E4".
std::string StringTableKey(const RPeVersionInfo& info);
// A value of the string table with the given key; names and keys compare without regard
// to letter case, and the first match counts. nullopt when there is none.
std::optional<std::string> QueryVersionString(const RPeVersionInfo& info, std::string_view tableKey,
                                              std::string_view name);

// The file's version (e.g. 1.3.4.253), or empty text when it has none.
std::string GetFileVersion(const std::string& fileName);
// The same under the name the system-information functions use.
inline std::string GetFileVersionString(const std::string& fileName) { return GetFileVersion(fileName); }
// The same, with "0.0.0.0" in place of empty text.
std::string GetFileVersionText(const std::string& fileName);
// The file's description (FileDescription of the string table that the translation rule
// picks) and version; each empty when not found.
RFileVersionInfo GetFileInfo(const std::string& fileName);

}  // namespace zelvar
