/*
 * Reads the text of a Wine registry file and answers lookups from it. TWineHive::Parse checks the
 * signature, then records where each section's name and values lie and indexes the folded key
 * names by hash; values are left undecoded. Value finds a key's sections through that index, walks
 * their lines and decodes the wanted data with ParseData, whose result RegistryString and
 * RegistryDword convert. Key names are compared folded, so what Parse hashes and what a lookup
 * hashes must be folded alike. Sections are stored as offsets into the text the hive owns, so the
 * two must stay together.
 */
#include "platform/WineRegistryFile.h"

#include "core/Utf8.h"
#include "platform/CaseFold.h"

#include <algorithm>
#include <unordered_set>

namespace zelvar {
namespace {

constexpr std::string_view kSignature = "WINE REGISTRY Version 2";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view StripCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The low byte comes first whatever the machine's own byte order: "A" becomes 41 00. terminate
// adds the two zero bytes that end a registry string.
std::string Utf16Bytes(const std::u16string& units, bool terminate) {
  std::string bytes;
  bytes.reserve(units.size() * 2 + 2);
  for (char16_t u : units) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  if (terminate) bytes.append(2, '\0');
  return bytes;
}

std::u16string Utf16FromBytes(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  // An odd last byte is dropped. The casts to unsigned char keep a byte such as E9 from being
  // sign-extended to FFE9.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units +=
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return units;
}

// A number in hexadecimal up to a non-digit; nullopt when there is no digit or it overflows.
std::optional<std::uint32_t> ParseHexNumber(std::string_view text, std::size_t& pos, std::size_t maxDigits) {
  std::uint32_t value = 0;
  std::size_t digits = 0;
  // Stops after maxDigits and leaves further digits unread at pos. Eight digits just fill 32 bits,
  // so the value cannot overflow while callers ask for no more than that.
  while (pos < text.size() && digits < maxDigits && HexDigit(text[pos]) >= 0) {
    value = value * 16 + static_cast<std::uint32_t>(HexDigit(text[pos++]));
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return value;
}

// "xx,xx,..." with blanks and the line joins already removed or harmless.
std::optional<std::string> ParseHexBytes(std::string_view text) {
  std::string bytes;
  std::size_t pos = 0;
  while (true) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == ',')) ++pos;
    // Text without bytes is valid and gives empty data; a character that is neither a separator
    // nor a hex digit makes the whole value fail.
    if (pos >= text.size()) return bytes;
    auto byte = ParseHexNumber(text, pos, 2);
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
  }
}

// The data after "name=": the type and bytes, or nullopt when Wine would not load it.
std::optional<RRegistryValue> ParseData(std::string_view data) {
  RRegistryValue value;
  std::size_t pos = 0;
  // pos must already stand just past the opening quote. The terminating NUL is added here because
  // the quoted text does not carry it.
  auto takeString = [&](std::uint32_t type) -> std::optional<RRegistryValue> {
    std::u16string units = DecodeWineString(data, pos, '"');
    if (pos >= data.size()) return std::nullopt;  // no closing quote
    value.Type = type;
    value.Bytes = Utf16Bytes(units, true);
    return value;
  };
  if (data.starts_with('"')) {
    pos = 1;
    return takeString(kRegString);
  }
  if (data.starts_with("str(")) {
    pos = 4;
    auto type = ParseHexNumber(data, pos, 8);
    // The type is hexadecimal and must be followed at once by the closing bracket, colon and
    // opening quote. A ninth digit stays unread and so fails this check.
    if (!type || data.substr(pos, 3) != "):\"") return std::nullopt;
    pos += 3;
    return takeString(*type);
  }
  if (data.starts_with("dword:")) {
    pos = 6;
    auto number = ParseHexNumber(data, pos, 8);
    if (!number) return std::nullopt;
    value.Type = kRegDword;
    // Stored low byte first, as RegistryDword reads it back: "dword:0000001f" gives the bytes 1F
    // 00 00 00.
    for (int shift = 0; shift < 32; shift += 8) value.Bytes += static_cast<char>((*number >> shift) & 0xFF);
    return value;
  }
  if (data.starts_with("hex:")) {
    value.Type = kRegBinary;
    pos = 4;
  } else if (data.starts_with("hex(")) {
    pos = 4;
    auto type = ParseHexNumber(data, pos, 8);
    if (!type || data.substr(pos, 2) != "):") return std::nullopt;
    value.Type = *type;
    pos += 2;
  } else {
    return std::nullopt;
  }
  auto bytes = ParseHexBytes(data.substr(pos));
  if (!bytes) return std::nullopt;
  value.Bytes = std::move(*bytes);
  return value;
}

std::string StripKeySeparators(std::string_view key) {
  while (key.starts_with('\\')) key.remove_prefix(1);
  while (key.ends_with('\\')) key.remove_suffix(1);
  return std::string(key);
}

}  // namespace

// Decodes from pos up to an unescaped endChar and leaves pos on it, not past it. When endChar is
// missing, pos ends at text.size(), which is how callers detect an unclosed quote. An escaped
// endChar is consumed with its backslash and does not end the string.
std::u16string DecodeWineString(std::string_view text, std::size_t& pos, char endChar) {
  std::u16string out;
  while (pos < text.size() && text[pos] != endChar) {
    const char c = text[pos++];
    if (c != '\\') {
      out += static_cast<char16_t>(static_cast<unsigned char>(c));  // Wine reads bytes as Latin-1
      continue;
    }
    // A lone backslash at the end of the text is dropped.
    if (pos >= text.size()) break;
    const char e = text[pos++];
    switch (e) {
      case 'a': out += u'\a'; break;
      case 'b': out += u'\b'; break;
      case 'e': out += u'\x1B'; break;
      case 'f': out += u'\f'; break;
      case 'n': out += u'\n'; break;
      case 'r': out += u'\r'; break;
      case 't': out += u'\t'; break;
      case 'v': out += u'\v'; break;
      case 'x': {
        // Up to four digits: Wine writes four when a hex digit follows the escape.
        auto unit = ParseHexNumber(text, pos, 4);
        // "\x" without a hex digit after it yields the letter x.
        out += unit ? static_cast<char16_t>(*unit) : u'x';
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          unsigned unit = static_cast<unsigned>(e - '0');
          // Up to three octal digits in all: "\101" gives 1 * 64 + 0 * 8 + 1 = 65, the letter A.
          for (int k = 0; k < 2 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++k)
            unit = unit * 8 + static_cast<unsigned>(text[pos++] - '0');
          out += static_cast<char16_t>(unit);
        } else {
          out += static_cast<char16_t>(static_cast<unsigned char>(e));  // \\ \" \[ \] and the unknown
        }
    }
  }
  return out;
}

std::optional<std::string> RegistryString(const RRegistryValue& value) {
  if (value.Type != kRegString && value.Type != kRegExpandString) return std::nullopt;
  std::u16string units = Utf16FromBytes(value.Bytes);
  // Cuts at the first NUL, which removes the terminator ParseData added and whatever follows an
  // earlier NUL in hex data. Data without a NUL is used whole.
  if (auto nul = units.find(u'\0'); nul != std::u16string::npos) units.resize(nul);
  return Utf16ToUtf8(units);
}

std::optional<std::uint32_t> RegistryDword(const RRegistryValue& value) {
  if (value.Type != kRegDword || value.Bytes.size() != 4) return std::nullopt;
  std::uint32_t number = 0;
  // Goes from the last byte to the first because the data is stored low byte first: 1F 00 00 00
  // gives 31.
  for (int i = 3; i >= 0; --i)
    number = (number << 8) | static_cast<unsigned char>(value.Bytes[static_cast<std::size_t>(i)]);
  return number;
}

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a, taking one byte at a time. Parse repeats this same step inline, and the two must stay
// equal or lookups miss their keys.
std::uint64_t Hash(std::string_view folded) {
  std::uint64_t h = kFnvOffset;
  for (char c : folded) h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
  return h;
}

// A key name between the brackets decoded whole: a NUL byte in it is a character like
// any other, not its end.
std::string DecodedKeyName(std::string_view raw) {
  std::u16string units;
  // DecodeWineString stops at a NUL byte or at the end. For a NUL, the character is put back and
  // decoding resumes behind it, so a name with a NUL in the middle keeps both halves.
  for (std::size_t pos = 0;; ++pos) {
    units += DecodeWineString(raw, pos, '\0');
    if (pos >= raw.size()) break;
    units += u'\0';
  }
  return Utf16ToUtf8(units);
}

// A key name as written between the brackets, decoded and folded into out. Most names
// are ASCII whose only escape is "\\"; those take the short way.
void FoldKeyName(std::string_view raw, std::string& out) {
  out.clear();
  bool simple = true;
  for (std::size_t i = 0; simple && i < raw.size(); ++i) {
    const auto c = static_cast<unsigned char>(raw[i]);
    // An escaped backslash is two characters in the file and one in the result; ++i steps over the
    // second. Another escape or a byte outside ASCII switches to full decoding, which discards
    // what was gathered so far.
    if (c >= 0x80 || (c == '\\' && (i + 1 >= raw.size() || raw[++i] != '\\')))
      simple = false;
    else
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  if (!simple) out = FoldCase(DecodedKeyName(raw));
  const std::size_t first = out.find_first_not_of('\\');
  // A name made of nothing but separators folds to the empty key.
  if (first == std::string::npos) return out.clear();
  out.erase(out.find_last_not_of('\\') + 1);
  out.erase(0, first);
}

std::string FoldedKey(std::string_view key) { return FoldCase(StripKeySeparators(key)); }

// The part of a key name after `level` separators, up to the next one; empty when the
// name has fewer parts.
std::string NameComponent(std::string_view name, std::size_t level) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i < level; ++i) {
    const std::size_t separator = name.find('\\', begin);
    if (separator == std::string_view::npos) return {};
    begin = separator + 1;
  }
  return std::string(name.substr(begin, name.find('\\', begin) - begin));
}

}  // namespace

std::optional<TWineHive> TWineHive::Parse(std::string text) {
  const std::string_view all(text);
  const std::size_t firstEnd = std::min(all.find('\n'), all.size());
  // Text with another first line, empty text included, is refused. The signature line alone gives
  // a hive without keys.
  if (StripCr(all.substr(0, firstEnd)) != kSignature) return std::nullopt;

  TWineHive hive;
  bool inSection = false;
  std::string folded;
  std::vector<std::uint64_t> lastAncestors;
  for (std::size_t lineStart = firstEnd + 1; lineStart < all.size();) {
    const std::size_t lineEnd = std::min(all.find('\n', lineStart), all.size());
    if (all[lineStart] == '[') {
      // A section ends where the next line starting with "[" begins, even if that line proves
      // malformed. Until then its End is the end of the text.
      if (inSection) hive.sections_.back().End = lineStart;
      const std::string_view line = StripCr(all.substr(lineStart, lineEnd - lineStart));
      // The closing bracket is the first one not escaped.
      std::size_t pos = 1;
      while (pos < line.size() && line[pos] != ']') pos += line[pos] == '\\' ? 2 : 1;
      // A section line without its bracket starts nothing: its values belong to no key.
      inSection = pos < line.size();
      if (inSection) {
        const std::size_t index = hive.sections_.size();
        hive.sections_.push_back({lineStart + 1, lineStart + pos, std::min(lineEnd + 1, all.size()), all.size()});
        FoldKeyName(line.substr(1, pos - 1), folded);
        // Wine writes keys sorted, so a key's ancestors are mostly the last one's: those
        // are indexed once.
        std::uint64_t h = kFnvOffset;
        std::size_t depth = 0;
        // At a separator h is the hash of the name so far, and after the loop that of the whole
        // name, so one pass serves both indexes. "software\wine\dlls" enters "software" and
        // "software\wine" as ancestors and itself as a key; "software\wine\fonts" right after it
        // adds just itself.
        for (char c : folded) {
          if (c == '\\') {
            if (depth >= lastAncestors.size()) lastAncestors.resize(depth + 1, 0);
            // The hash covers the path from the root, so an equal one at this depth means the
            // ancestor was entered before. Unsorted keys merely cause repeated entries.
            if (lastAncestors[depth] != h) {
              hive.ancestors_.emplace_back(h, index);
              lastAncestors[depth] = h;
            }
            ++depth;
          }
          h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
        }
        hive.index_.emplace_back(h, index);
      }
    }
    lineStart = lineEnd + 1;
  }
  // Lookups use a binary search, so both lists must be sorted. Entries with equal hashes are
  // ordered by section number, which keeps repeated sections of a key in file order.
  std::sort(hive.index_.begin(), hive.index_.end());
  std::sort(hive.ancestors_.begin(), hive.ancestors_.end());
  // Moved last, because the view all refers to text during the loop.
  hive.text_ = std::move(text);
  return hive;
}

std::string TWineHive::FoldedName(const RSection& section) const {
  std::string folded;
  FoldKeyName(std::string_view(text_).substr(section.NameBegin, section.NameEnd - section.NameBegin), folded);
  return folded;
}

std::string TWineHive::Name(const RSection& section) const {
  const std::string_view raw = std::string_view(text_).substr(section.NameBegin, section.NameEnd - section.NameBegin);
  return StripKeySeparators(DecodedKeyName(raw));
}

// The index narrows the search to equal hashes; the names are then compared, since different keys
// may share a hash. A key written in several sections gives them all, in file order.
std::vector<std::size_t> TWineHive::SectionsOf(const std::string& foldedKey) const {
  std::vector<std::size_t> sections;
  const std::uint64_t h = Hash(foldedKey);
  for (auto it = std::lower_bound(index_.begin(), index_.end(), RHashed{h, 0}); it != index_.end() && it->first == h;
       ++it)
    if (FoldedName(sections_[it->second]) == foldedKey) sections.push_back(it->second);
  return sections;
}

bool TWineHive::HasKey(std::string_view key) const {
  const std::string folded = FoldedKey(key);
  if (!SectionsOf(folded).empty()) return true;
  const std::uint64_t h = Hash(folded);
  // A key without a section of its own still exists when a deeper one names it: with just
  // "Software\\Wine\\Dlls" in the file, "software\wine" is found here. The separator added for the
  // comparison keeps "software\wine" from matching "software\winery".
  for (auto it = std::lower_bound(ancestors_.begin(), ancestors_.end(), RHashed{h, 0});
       it != ancestors_.end() && it->first == h; ++it)
    if (FoldedName(sections_[it->second]).starts_with(folded + '\\')) return true;
  return false;
}

// Scans the key's sections in file order to their end, so a later entry of the same name replaces
// an earlier one. An entry whose data cannot be parsed leaves the earlier result in place.
std::optional<RRegistryValue> TWineHive::Value(std::string_view key, std::string_view name) const {
  const std::string wanted = FoldCase(name);
  const std::string_view all(text_);
  std::optional<RRegistryValue> result;
  for (std::size_t sectionIndex : SectionsOf(FoldedKey(key))) {
    const RSection& section = sections_[sectionIndex];
    // Declared outside the line loop because line may become a view into it.
    std::string joined;
    for (std::size_t lineStart = section.Begin; lineStart < section.End;) {
      std::size_t lineEnd = std::min(all.find('\n', lineStart), section.End);
      std::string_view line = StripCr(all.substr(lineStart, lineEnd - lineStart));
      lineStart = lineEnd + 1;
      if (!line.starts_with('"') && !line.starts_with('@')) continue;
      // Hex data goes on over the next lines while a line ends with a backslash.
      if (line.ends_with('\\')) {
        // The backslashes must go before ParseHexBytes sees the data, as it would fail on them; it
        // skips the indentation of the joined lines itself. Moving lineStart along keeps those
        // lines from being read as entries.
        joined.assign(line.substr(0, line.size() - 1));
        while (lineStart < section.End) {
          lineEnd = std::min(all.find('\n', lineStart), section.End);
          std::string_view next = StripCr(all.substr(lineStart, lineEnd - lineStart));
          lineStart = lineEnd + 1;
          const bool more = next.ends_with('\\');
          joined.append(more ? next.substr(0, next.size() - 1) : next);
          if (!more) break;
        }
        line = joined;
      }
      std::size_t pos = 0;
      std::string valueName;
      // "@" leaves valueName empty, so asking for the empty name finds the default value.
      if (line[0] == '@') {
        pos = 1;
      } else {
        pos = 1;
        valueName = Utf16ToUtf8(DecodeWineString(line, pos, '"'));
        if (pos >= line.size()) continue;
        ++pos;
      }
      if (pos >= line.size() || line[pos] != '=') continue;
      if (FoldCase(valueName) != wanted) continue;
      if (auto value = ParseData(line.substr(pos + 1))) result = std::move(value);  // the last one counts
    }
  }
  return result;
}

// Walks the sections in file order instead of using ancestors_, which skips an ancestor already
// entered for the preceding keys and so cannot list its children. For "software", the sections
// "Software\\Wine", "Software\\Wine\\Dlls" and "Software\\Foo" give "Wine" and "Foo".
std::vector<std::string> TWineHive::SubkeyNames(std::string_view key) const {
  const std::string base = FoldedKey(key);
  const std::string prefix = base.empty() ? std::string() : base + '\\';
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const RSection& section : sections_) {
    const std::string folded = FoldedName(section);
    // The second test leaves out a section whose folded name is empty when the root's subkeys are
    // asked for.
    if (!folded.starts_with(prefix) || folded.size() == prefix.size()) continue;
    const std::size_t end = std::min(folded.find('\\', prefix.size()), folded.size());
    // Names differing just in letter case count as one subkey, spelled as in the first section
    // that mentions it.
    if (!seen.insert(folded.substr(prefix.size(), end - prefix.size())).second) continue;
    // The name as written is found by its place among the separators: byte positions need
    // not carry over from the folded name (a NUL ends the written name's decoding early).
    const std::size_t level = static_cast<std::size_t>(std::count(prefix.begin(), prefix.end(), '\\'));
    names.push_back(NameComponent(Name(section), level));
  }
  return names;
}

}  // namespace zelvar
