// Reader of PE version resources: DOS and PE headers -> section table -> resource
// directory (type RT_VERSION, name VS_VERSION_INFO, one language) -> VS_VERSIONINFO.
// Each read names its offset and length and is checked against what exists, so a cut,
// looped or hostile file ends in "no version" and never in a crash or an endless loop.
#include "platform/PeVersion.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/Utf8.h"
#include "platform/CaseFold.h"

namespace zelvar {
namespace {

// What one file can make us read at most. Each cap is the format's own limit, so no
// valid file is refused: a version block's length is a 16-bit field, an optional
// header's size is 16-bit, a directory has at most 2 * 65535 entries of 8 bytes and a
// file has at most 65535 sections of 40 bytes.
constexpr std::size_t kMaxVersionBlock = 0xFFFF;
constexpr std::uint64_t kMaxFileSize = 0xFFFFFFFFull;  // raw data pointers are 32-bit

constexpr std::uint32_t kResourceTypeVersion = 16;  // RT_VERSION
constexpr std::uint32_t kVersionResourceId = 1;     // VS_VERSION_INFO
constexpr std::uint32_t kLangNeutral = 0;
constexpr std::uint32_t kLangEnglishUs = 0x0409;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::size_t kFixedInfoSize = 52;
constexpr std::uint32_t kHighBit = 0x80000000u;

std::uint16_t Le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t Le32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(Le16(b, at)) | static_cast<std::uint32_t>(Le16(b, at + 2)) << 16;
}

std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Random access to the bytes of a file or of a buffer.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // n bytes at offset, or nullopt when they are not all there.
  virtual std::optional<std::string> Read(std::uint64_t offset, std::size_t n) const = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::optional<std::string> Read(std::uint64_t offset, std::size_t n) const override {
    if (offset > bytes_.size() || n > bytes_.size() - offset) return std::nullopt;
    return std::string(bytes_.substr(static_cast<std::size_t>(offset), n));
  }

 private:
  std::string_view bytes_;
};

class FileSource final : public ByteSource {
 public:
  FileSource(std::ifstream& in, std::uint64_t size) : in_(in), size_(size) {}
  std::optional<std::string> Read(std::uint64_t offset, std::size_t n) const override {
    if (offset > size_ || n > size_ - offset) return std::nullopt;
    std::string out(n, '\0');
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(out.data(), static_cast<std::streamsize>(n));
    if (static_cast<std::size_t>(in_.gcount()) != n) return std::nullopt;
    return out;
  }

 private:
  std::ifstream& in_;
  std::uint64_t size_;
};

struct Section {
  std::uint32_t VirtualAddress;
  std::uint32_t Span;  // bytes of the section that the file holds
  std::uint32_t RawPointer;
};

// The image as the loader maps it, reachable by relative virtual address.
class Image {
 public:
  Image(const ByteSource& source, std::vector<Section> sections) : source_(source), sections_(std::move(sections)) {}

  // n bytes at rva, all inside one section's file data.
  std::optional<std::string> Read(std::uint64_t rva, std::size_t n) const {
    for (const Section& s : sections_) {
      if (rva < s.VirtualAddress) continue;
      std::uint64_t inside = rva - s.VirtualAddress;
      if (inside > s.Span || n > s.Span - inside) continue;
      return source_.Read(s.RawPointer + inside, n);
    }
    return std::nullopt;
  }

 private:
  const ByteSource& source_;
  std::vector<Section> sections_;
};

struct Headers {
  std::uint32_t ResourceRva = 0;
  std::vector<Section> Sections;
};

std::optional<Headers> ReadHeaders(const ByteSource& source) {
  auto dos = source.Read(0, 64);
  if (!dos || dos->compare(0, 2, "MZ") != 0) return std::nullopt;
  std::uint64_t peAt = Le32(*dos, 0x3C);
  auto pe = source.Read(peAt, 24);
  if (!pe || pe->compare(0, 4, std::string_view("PE\0\0", 4)) != 0) return std::nullopt;
  std::uint16_t sectionCount = Le16(*pe, 6);
  std::uint16_t optionalSize = Le16(*pe, 20);
  auto optional = source.Read(peAt + 24, optionalSize);
  if (!optional || optionalSize < 2) return std::nullopt;

  std::size_t countAt = 0;
  switch (Le16(*optional, 0)) {
    case 0x10B: countAt = 92; break;   // PE32
    case 0x20B: countAt = 108; break;  // PE32+
    default: return std::nullopt;
  }
  constexpr std::uint32_t kResourceIndex = 2;
  std::size_t entryAt = countAt + 4 + kResourceIndex * 8;
  if (entryAt + 8 > optionalSize || Le32(*optional, countAt) <= kResourceIndex) return std::nullopt;

  Headers headers;
  headers.ResourceRva = Le32(*optional, entryAt);
  if (headers.ResourceRva == 0) return std::nullopt;

  auto table = source.Read(peAt + 24 + optionalSize, std::size_t{sectionCount} * 40);
  if (!table) return std::nullopt;
  for (std::size_t at = 0; at < table->size(); at += 40) {
    std::uint32_t virtualSize = Le32(*table, at + 8);
    std::uint32_t rawSize = Le32(*table, at + 16);
    std::uint32_t span = virtualSize != 0 && virtualSize < rawSize ? virtualSize : rawSize;
    headers.Sections.push_back({Le32(*table, at + 12), span, Le32(*table, at + 20)});
  }
  return headers;
}

struct DirectoryEntry {
  std::uint32_t Name;    // high bit: a name string, else an ID
  std::uint32_t Target;  // high bit: a subdirectory, else a data entry
  bool HasId(std::uint32_t id) const { return Name == id; }
  bool IsDirectory() const { return (Target & kHighBit) != 0; }
  std::uint32_t Offset() const { return Target & ~kHighBit; }
};

// The entries of the resource directory at `offset` from the resource root. The walk
// goes down exactly three levels, so a directory that points at itself ends there too.
std::vector<DirectoryEntry> ReadDirectory(const Image& image, std::uint32_t root, std::uint32_t offset) {
  std::uint64_t at = std::uint64_t{root} + offset;
  auto head = image.Read(at, 16);
  if (!head) return {};
  std::size_t count = std::size_t{Le16(*head, 12)} + Le16(*head, 14);
  auto raw = image.Read(at + 16, count * 8);
  if (!raw) return {};
  std::vector<DirectoryEntry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) entries.push_back({Le32(*raw, i * 8), Le32(*raw, i * 8 + 4)});
  return entries;
}

std::optional<std::uint32_t> SubdirectoryWithId(const std::vector<DirectoryEntry>& entries, std::uint32_t id) {
  for (const DirectoryEntry& e : entries)
    if (e.HasId(id) && e.IsDirectory()) return e.Offset();
  return std::nullopt;
}

// The language the system would pick without a user preference: neutral, US English,
// else the first one.
std::optional<std::uint32_t> PreferredLanguageData(const std::vector<DirectoryEntry>& entries) {
  for (std::uint32_t lang : {kLangNeutral, kLangEnglishUs})
    for (const DirectoryEntry& e : entries)
      if (e.HasId(lang) && !e.IsDirectory()) return e.Offset();
  for (const DirectoryEntry& e : entries)
    if (!e.IsDirectory()) return e.Offset();
  return std::nullopt;
}

std::optional<std::string> ReadVersionResource(const ByteSource& source) {
  auto headers = ReadHeaders(source);
  if (!headers) return std::nullopt;
  Image image(source, std::move(headers->Sections));
  std::uint32_t root = headers->ResourceRva;

  auto byName = SubdirectoryWithId(ReadDirectory(image, root, 0), kResourceTypeVersion);
  if (!byName) return std::nullopt;
  auto byLanguage = SubdirectoryWithId(ReadDirectory(image, root, *byName), kVersionResourceId);
  if (!byLanguage) return std::nullopt;
  auto dataEntryAt = PreferredLanguageData(ReadDirectory(image, root, *byLanguage));
  if (!dataEntryAt) return std::nullopt;

  auto dataEntry = image.Read(std::uint64_t{root} + *dataEntryAt, 16);
  if (!dataEntry) return std::nullopt;
  std::size_t size = std::min<std::size_t>(Le32(*dataEntry, 4), kMaxVersionBlock);
  return image.Read(Le32(*dataEntry, 0), size);
}

// One block of VS_VERSIONINFO: length, value length, type, key, value, children.
struct VersionBlock {
  std::size_t Length = 0;
  std::string_view Key;         // UTF-16LE, without its terminator
  std::string_view Value;       // as declared, cut at the block's end
  std::string_view ValueToEnd;  // from the value to the block's end (text values)
  std::string_view Children;
};

std::optional<VersionBlock> ReadBlock(std::string_view bytes) {
  if (bytes.size() < 6) return std::nullopt;
  std::size_t length = Le16(bytes, 0);
  if (length < 6 || length > bytes.size()) return std::nullopt;
  std::string_view block = bytes.substr(0, length);
  std::size_t valueLength = Le16(block, 2);
  bool isText = Le16(block, 4) == 1;

  std::size_t keyEnd = 6;
  while (keyEnd + 2 <= length && Le16(block, keyEnd) != 0) keyEnd += 2;
  if (keyEnd + 2 > length) return std::nullopt;

  VersionBlock result;
  result.Length = length;
  result.Key = block.substr(6, keyEnd - 6);
  std::size_t valueAt = std::min(Align4(keyEnd + 2), length);
  std::size_t valueBytes = isText ? valueLength * 2 : valueLength;
  result.Value = block.substr(valueAt, std::min(valueBytes, length - valueAt));
  result.ValueToEnd = block.substr(valueAt);
  std::size_t childrenAt = std::min(Align4(valueAt + valueBytes), length);
  result.Children = block.substr(childrenAt);
  return result;
}

// Calls visit for each child block in order until it returns false. Every block is at
// least 6 bytes long, so the walk always moves on.
template <typename Visit>
void ForEachChild(std::string_view children, Visit visit) {
  std::size_t at = 0;
  while (at < children.size()) {
    auto child = ReadBlock(children.substr(at));
    if (!child || !visit(*child)) return;
    at = Align4(at + child->Length);
  }
}

// UTF-16LE up to the first zero character or the end; a lone surrogate becomes U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes) {
  std::u16string units;
  for (std::size_t at = 0; at + 2 <= bytes.size(); at += 2) {
    const auto unit = static_cast<char16_t>(Le16(bytes, at));
    if (unit == 0) break;
    units.push_back(unit);
  }
  return Utf16ToUtf8(units);
}

// The first child whose key is `key`, compared without regard to letter case.
std::optional<VersionBlock> FindChild(std::string_view children, std::string_view key) {
  std::optional<VersionBlock> found;
  ForEachChild(children, [&](const VersionBlock& child) {
    if (!EqualsNoCase(Utf16LeToUtf8(child.Key), key)) return true;
    found = child;
    return false;
  });
  return found;
}

RPeVersionInfo ParseVersionBlock(const VersionBlock& root) {
  RPeVersionInfo info;
  if (root.Value.size() >= kFixedInfoSize && Le32(root.Value, 0) == kFixedInfoSignature) {
    info.HasFixedInfo = true;
    info.FileVersionMS = Le32(root.Value, 8);
    info.FileVersionLS = Le32(root.Value, 12);
  }
  if (auto var = FindChild(root.Children, "VarFileInfo")) {
    if (auto translation = FindChild(var->Children, "Translation"); translation && translation->Value.size() >= 4)
      info.Translation = Le32(translation->Value, 0);
  }
  if (auto stringInfo = FindChild(root.Children, "StringFileInfo")) {
    ForEachChild(stringInfo->Children, [&](const VersionBlock& table) {
      RPeStringTable parsed{Utf16LeToUtf8(table.Key), {}};
      ForEachChild(table.Children, [&](const VersionBlock& entry) {
        parsed.Strings.emplace_back(Utf16LeToUtf8(entry.Key), Utf16LeToUtf8(entry.ValueToEnd));
        return true;
      });
      info.StringTables.push_back(std::move(parsed));
      return true;
    });
  }
  return info;
}

std::optional<RPeVersionInfo> ParseFrom(const ByteSource& source) {
  auto resource = ReadVersionResource(source);
  if (!resource) return std::nullopt;
  auto root = ReadBlock(*resource);
  if (!root) return std::nullopt;
  return ParseVersionBlock(*root);
}

}  // namespace

std::optional<RPeVersionInfo> ParsePeVersion(std::string_view bytes) { return ParseFrom(MemorySource(bytes)); }

std::optional<RPeVersionInfo> ReadPeVersion(const std::string& fileName) {
  std::filesystem::path path(std::u8string(fileName.begin(), fileName.end()));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::uint64_t size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return ParseFrom(FileSource(in, std::min(size, kMaxFileSize)));
}

std::string FormatFileVersion(const RPeVersionInfo& info) {
  if (!info.HasFixedInfo) return {};
  return std::to_string(info.FileVersionMS >> 16) + '.' + std::to_string(info.FileVersionMS & 0xFFFF) + '.' +
         std::to_string(info.FileVersionLS >> 16) + '.' + std::to_string(info.FileVersionLS & 0xFFFF);
}

std::string StringTableKey(const RPeVersionInfo& info) {
  if (!info.Translation) return "040904E4";
  char key[9];
  std::snprintf(key, sizeof key, "%04X%04X", *info.Translation & 0xFFFF, *info.Translation >> 16);
  return key;
}

std::optional<std::string> QueryVersionString(const RPeVersionInfo& info, std::string_view tableKey,
                                              std::string_view name) {
  for (const RPeStringTable& table : info.StringTables) {
    if (!EqualsNoCase(table.Key, tableKey)) continue;
    for (const auto& [entryName, value] : table.Strings)
      if (EqualsNoCase(entryName, name)) return value;
    return std::nullopt;  // like the system, only the first table with that key is searched
  }
  return std::nullopt;
}

std::string GetFileVersion(const std::string& fileName) {
  auto info = ReadPeVersion(fileName);
  return info ? FormatFileVersion(*info) : std::string();
}

std::string GetFileVersionText(const std::string& fileName) {
  std::string version = GetFileVersion(fileName);
  return version.empty() ? "0.0.0.0" : version;
}

RFileVersionInfo GetFileInfo(const std::string& fileName) {
  RFileVersionInfo result;
  auto info = ReadPeVersion(fileName);
  if (!info) return result;
  if (auto description = QueryVersionString(*info, StringTableKey(*info), "FileDescription"))
    result.Description = *description;
  result.Version = FormatFileVersion(*info);
  return result;
}

}  // namespace zelvar
