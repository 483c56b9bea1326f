// One hive of Wine's registry as Wine saves it (user.reg, system.reg): read-only.
// The text is outside input; whatever it holds, reading never fails harder than
// "absent".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvar {

// Registry value types (the Windows headers' REG_* numbers, named so as not to clash).
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegString = 1;
inline constexpr std::uint32_t kRegExpandString = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiString = 7;

struct RRegistryValue {
  std::uint32_t Type = kRegNone;
  // The data as Windows holds it: UTF-16LE for the string types, little-endian for dword.
  std::string Bytes;
};

// A string value (plain or expandable) as UTF-8, up to its first NUL, unexpanded.
std::optional<std::string> RegistryString(const RRegistryValue& value);
std::optional<std::uint32_t> RegistryDword(const RRegistryValue& value);

// Decodes a string written by Wine (escapes \\ \" \n \xHHHH and the rest) from text[pos]
// up to the unescaped end character, which pos is left on (or text.size() when missing).
// Gives UTF-16 code units.
std::u16string DecodeWineString(std::string_view text, std::size_t& pos, char endChar);

class TWineHive {
 public:
  // Indexes the text of a registry file; nullopt when it is not one (wrong first line).
  static std::optional<TWineHive> Parse(std::string text);

  // key: backslash-separated, relative to the hive ("Software\\Wine"); names compare
  // without regard to letter case. An empty value name is the default value ("@").
  bool HasKey(std::string_view key) const;
  std::optional<RRegistryValue> Value(std::string_view key, std::string_view name) const;
  // Names of the key's direct subkeys in file order, also of those that have no
  // section of their own.
  std::vector<std::string> SubkeyNames(std::string_view key) const;
  std::size_t KeyCount() const { return sections_.size(); }

 private:
  struct RSection {
    std::size_t NameBegin = 0;  // the key's name as written, between the brackets
    std::size_t NameEnd = 0;
    std::size_t Begin = 0;  // first byte after the section line
    std::size_t End = 0;    // start of the next section line
  };
  using RHashed = std::pair<std::uint64_t, std::size_t>;  // hash of a folded name, section

  std::string FoldedName(const RSection& section) const;
  std::string Name(const RSection& section) const;
  // The sections of a key in file order (Wine merges a key written twice).
  std::vector<std::size_t> SectionsOf(const std::string& foldedKey) const;

  std::string text_;
  std::vector<RSection> sections_;
  // Sorted, so that a lookup is a binary search and the index costs no allocation per key.
  std::vector<RHashed> index_;
  // Every key above a section, with one section below it: such keys exist without a
  // section of their own.
  std::vector<RHashed> ancestors_;
};

}  // namespace zelvar
