#include "cleanup/BackupPaths.h"

#include <cctype>

namespace zelvar {

namespace {

std::string WithSlashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

bool IsDriveForm(const std::string& path) {
  return path.size() > 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         (path[2] == '\\' || path[2] == '/');
}

}  // namespace

std::string ExternalArchivePath(const std::string& file, const std::string& clientPath,
                                const std::string& windowsForm) {
  if (const std::string inside = PathBelow(file, clientPath); !inside.empty()) return kClientArchiveFolder + inside;
  // Where native paths are drive paths (Windows) the file is its own Windows form: no
  // colon may reach an entry name.
  const std::string& form = windowsForm.empty() && IsDriveForm(file) ? file : windowsForm;
  if (IsDriveForm(form)) return std::string("Disk ") + form[0] + "/" + WithSlashes(form.substr(3));
  std::string rest = file;
  while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
  return "Disk Z/" + rest;
}

std::string PathBelow(const std::string& file, const std::string& root) {
  if (root.empty() || file.size() <= root.size() || !file.starts_with(root)) return {};
  return file.substr(root.size());
}

}  // namespace zelvar
