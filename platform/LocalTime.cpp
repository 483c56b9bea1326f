/*
 * Formats a Unix time in the system's time zone; tm counts months from 0 and years from 1900,
 * hence the two additions.
 */
#include "platform/LocalTime.h"

#include <cstdio>
#include <ctime>

namespace zelvar {

std::string LocalDateTimeStamp(long long unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[80];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d-%02d%02d%02d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

}  // namespace zelvar
