#include "platform/Drives.h"

namespace zelvar {

// Linux has mount points, not drives: the world there is made of the prefix's drives.
bool HasDriveLetters() { return false; }
DriveKind KindOfDrive(const std::string&) { return DriveKind::Other; }
RSystemPlaces SystemPlaces() { return {}; }

}  // namespace zelvar
