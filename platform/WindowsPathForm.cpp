/*
 * Converts Windows paths between their written forms as text alone, without asking the file
 * system. ProgramPathForm comes first, because Folded splits at forward slashes only and would
 * take a backslash path for one component. LongPathForm and WindowsPathKey then build their
 * results from the folded text.
 */
#include "platform/WindowsPathForm.h"

#include "platform/CaseFold.h"

#include <algorithm>
#include <vector>

namespace zelvar {
namespace {

constexpr std::string_view kLongPrefix = "\\\\?\\";
constexpr std::string_view kLongSharePrefix = "\\\\?\\UNC\\";

// The root ("C:/", "//server/share/" or "/") and the components after it, with "." and
// ".." folded; ".." never climbs above the root.
std::string Folded(const std::string& programForm) {
  std::string root;
  std::size_t start = 0;
  if (IsWindowsDrivePath(programForm)) {
    root = programForm.substr(0, 2) + "/";
    start = 2;
  } else if (programForm.starts_with("//")) {
    const std::size_t server = programForm.find('/', 2);
    // A missing server separator carries npos over to share, and the whole text then becomes the
    // root.
    const std::size_t share = server == std::string::npos ? server : programForm.find('/', server + 1);
    root = programForm.substr(0, share == std::string::npos ? programForm.size() : share) + "/";
    // For "//server/share" the root is one character longer than the text, so the loop below does
    // not run and there are no parts.
    start = root.size();
  } else if (programForm.starts_with("/")) {
    root = "/";
  }
  std::vector<std::string_view> parts;
  const std::string_view text(programForm);
  for (std::size_t pos = start; pos <= text.size();) {
    std::size_t end = text.find('/', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(pos, end - pos);
    if (part == "..") {
      // "C:/../x" becomes "C:/x", as a root swallows the extra step up. A path without a root must
      // keep it: "a/../../b" becomes "../b".
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (root.empty())
        parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = end + 1;
  }
  // A share's root is written without its separator, as its folders are.
  std::string out = parts.empty() && root.starts_with("//") && root.size() > 3 ? root.substr(0, root.size() - 1) : root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  // A relative path that folds away, such as "a/..", still has to name a folder.
  if (out.empty()) out = ".";
  return out;
}

}  // namespace

bool IsWindowsDrivePath(std::string_view path) {
  if (path.starts_with(kLongPrefix)) path.remove_prefix(kLongPrefix.size());
  if (path.size() < 2 || path[1] != ':') return false;
  const char letter = path[0];
  if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))) return false;
  // "C:name" fails here, as its third character is no separator.
  return path.size() == 2 || path[2] == '\\' || path[2] == '/';
}

bool IsWindowsAbsolutePath(std::string_view path) {
  if (path.starts_with(kLongPrefix)) return true;
  const std::string program = ProgramPathForm(path);
  // "C:" alone has size 2 and means the drive's current folder, so it is not absolute.
  if (IsWindowsDrivePath(program)) return program.size() > 2;
  return program.size() > 2 && program.starts_with("//") && program[2] != '/';
}

std::string ProgramPathForm(std::string_view path) {
  std::string out;
  // The share prefix is tested first because it begins with the shorter one; in the other order
  // "\\?\UNC\srv\pub" would come out as "UNC/srv/pub".
  if (path.starts_with(kLongSharePrefix)) {
    out = "//";
    path.remove_prefix(kLongSharePrefix.size());
  } else if (path.starts_with(kLongPrefix)) {
    path.remove_prefix(kLongPrefix.size());
  }
  out += path;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string LongPathForm(std::string_view path) {
  const std::string program = ProgramPathForm(path);
  std::string out;
  if (IsWindowsDrivePath(program) && program.size() > 2) {
    out = std::string(kLongPrefix) + Folded(program);
  } else if (program.starts_with("//") && program.size() > 2 && program[2] != '/') {
    // Folded keeps the two leading slashes, which the prefix replaces: "//srv/pub/x" becomes
    // "\\?\UNC\srv\pub\x".
    out = std::string(kLongSharePrefix) + Folded(program).substr(2);
  } else {
    // Relative paths, "C:" and "C:name" get no prefix, since the long form takes full paths only;
    // just their separators change.
    out = program;
  }
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

std::string WindowsPathKey(std::string_view path) {
  // "C:\Games\..\Data\" turns into "C:/Games/../Data/", folds to "C:/Data" and ends as "c:/data".
  std::string key = FoldCase(Folded(ProgramPathForm(path)));
  // "C:" alone is the drive's root for the guards, not its current folder.
  if (key.size() == 2 && key[1] == ':') key += '/';
  return key;
}

}  // namespace zelvar
