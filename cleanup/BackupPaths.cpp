#include "cleanup/BackupPaths.h"

#include <cctype>

namespace zelvar {

namespace {

std::string WithSlashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

}  // namespace

std::string ExternalArchivePath(const std::string& file, const std::string& clientPath, const std::string& windowsForm) {
  if (const std::string inside = PathBelow(file, clientPath); !inside.empty()) return kClientArchiveFolder + inside;
  const bool driveForm = windowsForm.size() > 3 && std::isalpha(static_cast<unsigned char>(windowsForm[0])) &&
                         windowsForm[1] == ':' && (windowsForm[2] == '\\' || windowsForm[2] == '/');
  if (driveForm) {
    return std::string("Disk ") + windowsForm[0] + "/" + WithSlashes(windowsForm.substr(3));
  }
  std::string rest = file;
  while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
  return "Disk Z/" + rest;
}

std::string PathBelow(const std::string& file, const std::string& root) {
  if (root.empty() || file.size() <= root.size() || !file.starts_with(root)) return {};
  return file.substr(root.size());
}

}  // namespace zelvar
