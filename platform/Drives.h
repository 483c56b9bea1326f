// Drives as Windows has them: which kind a drive is and where the system's own folders
// are, which the game's world on Windows keeps out of a deletion's reach. A system
// without drive letters has neither.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelvar {

enum class DriveKind : std::uint8_t { LocalFixed, Removable, Network, Other };

// True where paths begin with drive letters.
bool HasDriveLetters();
// The kind of the drive whose root is driveRoot ("c:/"); Other where there are no drives.
// Under Wine a drive mapped outside the prefix (Z: is "/") is not a local fixed one.
DriveKind KindOfDrive(const std::string& driveRoot);

// The system's places that the world rule protects; empty where there are none.
struct RSystemPlaces {
  std::string Windows;                      // the Windows folder
  std::string Profiles;                     // the folder of the users' profiles (C:/Users)
  std::vector<std::string> ProgramFolders;  // Program Files, Program Files (x86), ProgramData
};
RSystemPlaces SystemPlaces();

}  // namespace zelvar
