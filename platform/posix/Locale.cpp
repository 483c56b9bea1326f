#include "platform/Locale.h"

#include <cstdlib>
#include <string>

namespace zelvar {
namespace {

std::string FirstSet(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (const char* v = std::getenv(name); v != nullptr && *v != '\0') return v;
  return {};
}

}  // namespace

bool IsSystemLanguageRussian() {
  return FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"}).rfind("ru", 0) == 0;
}

char UserDecimalSeparator() { return '.'; }

}  // namespace zelvar
