/*
 * Makes the names of temporary files and reads the process id back out of such a name, so both
 * directions must agree on mark, hash width and ending. TemporaryOwner checks the outer shape,
 * tries the short form and then the older one, and both parsers leave the tail to OwnerOf. Zero
 * means "not such a name" at each step. The one piece of shared state is the counter in
 * TemporaryNameBeside.
 */
#include "platform/TemporaryName.h"

#include "core/FolderPath.h"
#include "platform/AtomicFile.h"
#include "platform/Process.h"

#include <atomic>
#include <cstdio>

namespace zelvar {
namespace {

constexpr std::string_view kTemporaryMark = ".zelvar-";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kHashDigits = 8;

bool AllDigits(std::string_view text) {
  // Eighteen digits stay below the 64-bit limit of about 9.2e18, so std::stoll in OwnerOf cannot
  // throw for range.
  if (text.empty() || text.size() > 18) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool AllHex(std::string_view text) {
  // Capitals are refused because NameHash prints its digits with %08x, which gives small letters.
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// FNV-1a: the same name gives the same digits on every system and in every run.
std::string NameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char digits[kHashDigits + 1];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash));
  return digits;
}

// "<pid>-<n>": the pid, else 0.
std::int64_t OwnerOf(std::string_view tail) {
  const std::size_t dash = tail.find('-');
  // The first dash splits the tail: "4711-3" gives 4711, while "4711-3-1" gives 0 because "3-1" is
  // not all digits.
  if (dash == std::string_view::npos || !AllDigits(tail.substr(0, dash)) || !AllDigits(tail.substr(dash + 1))) return 0;
  return std::stoll(std::string(tail.substr(0, dash)));
}

// ".<name>.zelvar-<pid>-<n>.tmp", the form of earlier versions.
std::int64_t OlderFormOwner(std::string_view name, std::string_view targetName) {
  // The last mark counts, since the target's own name may contain the same text. At least a dot
  // and one character must stand before it.
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark < 2) return 0;
  if (!targetName.empty() && name.substr(1, mark - 1) != targetName) return 0;
  const std::size_t from = mark + kTemporaryMark.size();
  // The length cannot fall below zero: TemporaryOwner has checked the ending, and the mark's final
  // dash cannot lie inside ".tmp".
  return OwnerOf(name.substr(from, name.size() - from - kTemporaryEnd.size()));
}

// ".zelvar-<hash>-<pid>-<n>.tmp"
std::int64_t ShortFormOwner(std::string_view name, std::string_view targetName) {
  if (!name.starts_with(kTemporaryMark)) return 0;
  const std::string_view rest =
      name.substr(kTemporaryMark.size(), name.size() - kTemporaryMark.size() - kTemporaryEnd.size());
  // For ".zelvar-0a1b2c3d-4711-3.tmp" the rest is "0a1b2c3d-4711-3": eight digits, a dash at index
  // 8, then the tail "4711-3".
  if (rest.size() < kHashDigits + 1 || rest[kHashDigits] != '-') return 0;
  const std::string_view hash = rest.substr(0, kHashDigits);
  if (!AllHex(hash) || (!targetName.empty() && hash != NameHash(targetName))) return 0;
  return OwnerOf(rest.substr(kHashDigits + 1));
}

}  // namespace

std::string TemporaryName(std::string_view targetName, std::int64_t pid, std::uint64_t n) {
  return std::string(kTemporaryMark) + NameHash(targetName) + "-" + std::to_string(pid) + "-" + std::to_string(n) +
         std::string(kTemporaryEnd);
}

std::int64_t TemporaryOwner(std::string_view name, std::string_view targetName) {
  if (name.size() < 2 || name.front() != '.' || !name.ends_with(kTemporaryEnd)) return 0;
  if (const std::int64_t owner = ShortFormOwner(name, targetName); owner > 0) return owner;
  return OlderFormOwner(name, targetName);
}

bool IsTemporaryName(std::string_view name) { return TemporaryOwner(name, {}) > 0; }

std::string TemporaryNameBeside(const std::string& path) {
  // Atomic, so two threads writing the same path get different numbers; the process id keeps
  // processes apart.
  static std::atomic<std::uint64_t> counter{0};
  const std::string name = FileNameOf(path);
  return path.substr(0, path.size() - name.size()) + TemporaryName(name, CurrentProcessId(), counter++);
}

}  // namespace zelvar
