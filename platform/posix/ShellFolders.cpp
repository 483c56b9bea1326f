#include "platform/ShellFolders.h"

#include "core/FolderPath.h"
#include "platform/Paths.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>

namespace zelvar {
namespace {

// $XDG_CONFIG_HOME, else ~/.config; with the separator, empty when neither is known.
std::string XdgConfigHome() {
  if (const char* value = std::getenv("XDG_CONFIG_HOME"); value != nullptr && value[0] == '/')
    return std::string(value) + kSeparator;
  const std::string home = HomeDir();
  return home.empty() ? std::string() : home + ".config/";
}

// The value of one line of user-dirs.dirs: NAME="$HOME/dir" or NAME="/abs/dir", written
// by xdg-user-dirs-update with backslash escapes inside the quotes.
std::optional<std::string> QuotedValue(std::string_view line, std::string_view name) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  line.remove_prefix(start);
  if (line.substr(0, name.size()) != name) return std::nullopt;
  line.remove_prefix(name.size());
  if (line.substr(0, 2) != "=\"") return std::nullopt;
  line.remove_prefix(2);
  std::string value;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') return value;
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  return std::nullopt;  // no closing quote
}

// The documents folder as user-dirs.dirs names it; empty when it does not.
std::string XdgDocumentsDir(const std::string& home) {
  const std::string config = XdgConfigHome();
  if (config.empty()) return {};
  std::ifstream file(config + "user-dirs.dirs");
  std::string line;
  std::string found;
  // The last assignment counts, as when the shell sources the file.
  while (std::getline(file, line)) {
    const std::optional<std::string> value = QuotedValue(line, "XDG_DOCUMENTS_DIR");
    if (!value) continue;
    if (value->rfind("$HOME", 0) == 0 && (value->size() == 5 || (*value)[5] == '/'))
      found = home.empty() ? std::string() : home + value->substr(value->size() > 5 ? 6 : 5);
    else if (!value->empty() && value->front() == '/')
      found = *value;
  }
  return found;
}

std::string DocumentsFolder() {
  const std::string home = HomeDir();
  std::string documents = XdgDocumentsDir(home);
  if (documents.empty() && !home.empty()) documents = home + "Documents";
  return WithoutTrailingSeparators(documents);
}

}  // namespace

std::string GetSpecialFolder(int folderId) {
  switch (folderId) {
    case CSIDL_PERSONAL: return DocumentsFolder();
    case CSIDL_APPDATA: return WithoutTrailingSeparators(XdgConfigHome());
    default: return {};
  }
}

// The XDG documents folder, or ~/Documents by the same rule as xdg-user-dirs.
bool DocumentsFolderKnown() { return !DocumentsFolder().empty(); }

}  // namespace zelvar
