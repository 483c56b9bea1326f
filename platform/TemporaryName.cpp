/*
 * Builds temporary names beside a target path and reads the owning process id back out of them.
 * TemporaryNameBeside writes the form that TemporaryOwner parses, so a change to one needs the
 * same change in the other.
 */
#include "platform/TemporaryName.h"

#include "core/FolderPath.h"
#include "platform/AtomicFile.h"
#include "platform/Process.h"

#include <atomic>
#include <string>

namespace zelvar {
namespace {

constexpr std::string_view kTemporaryMark = ".zelvar-";
constexpr std::string_view kTemporaryEnd = ".tmp";

bool AllDigits(std::string_view text) {
  // At most 18 digits always fit a signed 64-bit number, so std::stoll below cannot throw for
  // overflow.
  if (text.empty() || text.size() > 18) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::int64_t TemporaryOwner(std::string_view name, std::string_view targetName) {
  if (name.size() < 2 || name.front() != '.' || !name.ends_with(kTemporaryEnd)) return 0;
  // The last mark counts, since the target's own name may contain one. ".a.txt.zelvar-123-0.tmp"
  // splits into target "a.txt" and tail "123-0", which gives 123.
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark < 2) return 0;
  const std::string_view target = name.substr(1, mark - 1);
  if (!targetName.empty() && target != targetName) return 0;
  const std::string_view tail =
      name.substr(mark + kTemporaryMark.size(), name.size() - mark - kTemporaryMark.size() - kTemporaryEnd.size());
  const std::size_t dash = tail.find('-');
  if (dash == std::string_view::npos || !AllDigits(tail.substr(0, dash)) || !AllDigits(tail.substr(dash + 1))) return 0;
  return std::stoll(std::string(tail.substr(0, dash)));
}

std::string TemporaryNameBeside(const std::string& path) {
  // Tells apart names made by this process, on any thread; the process id tells processes apart.
  static std::atomic<unsigned> counter{0};
  const std::string name = FileNameOf(path);
  return path.substr(0, path.size() - name.size()) + "." + name + ".zelvar-" + std::to_string(CurrentProcessId()) +
         "-" + std::to_string(counter++) + ".tmp";
}

}  // namespace zelvar
