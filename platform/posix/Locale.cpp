#include "platform/Locale.h"

#include "core/Utf8.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string_view>

namespace zelvar {
namespace {

std::string_view FirstSet(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
  return {};
}

// The language of a locale name: "ru" of "ru_RU.UTF-8@euro".
std::string_view LanguageOf(std::string_view localeName) {
  return localeName.substr(0, localeName.find_first_of("_.@"));
}

// One category of the user's locale, made from the environment as setlocale(cat, "")
// would, but private to the caller: the process's locale stays as it is.
class UserLocale {
 public:
  explicit UserLocale(int categoryMask) : locale_(newlocale(categoryMask, "", static_cast<locale_t>(0))) {}
  ~UserLocale() {
    if (locale_ != static_cast<locale_t>(0)) freelocale(locale_);
  }
  UserLocale(const UserLocale&) = delete;
  UserLocale& operator=(const UserLocale&) = delete;

  bool Valid() const { return locale_ != static_cast<locale_t>(0); }
  std::string_view Info(nl_item item) const {
    const char* text = nl_langinfo_l(item, locale_);
    return text != nullptr ? text : "";
  }
  locale_t Get() const { return locale_; }

 private:
  locale_t locale_;
};

// A text of the locale is in the locale's own character set; only UTF-8 passes here.
bool UsableText(std::string_view text) { return !text.empty() && IsValidUtf8(text); }

}  // namespace

bool IsSystemLanguageRussian() { return LanguageOf(FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"})) == "ru"; }

std::string UserDecimalSeparator() {
  const UserLocale locale(LC_NUMERIC_MASK);
  if (!locale.Valid()) return ".";
  const std::string_view separator = locale.Info(RADIXCHAR);
  return UsableText(separator) ? std::string(separator) : std::string(".");
}

std::string UserShortDateToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[128];
  const UserLocale locale(LC_TIME_MASK);
  if (locale.Valid()) {
    const std::string format(locale.Info(D_FMT));
    if (!format.empty() && strftime_l(text, sizeof text, format.c_str(), &local, locale.Get()) > 0 && UsableText(text))
      return text;
  }
  std::strftime(text, sizeof text, "%d.%m.%Y", &local);
  return text;
}

}  // namespace zelvar
