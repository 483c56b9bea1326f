// The moment in the user's local time, as the backup names carry it.
#pragma once

#include <string>

namespace zelvar {

// "dd.mm.yyyy-hhnnss" in local time, 24-hour clock.
std::string LocalDateTimeStamp(long long unixSeconds);

}  // namespace zelvar
