// The game's world on Windows beyond its own folders: every local fixed drive, except the
// protected places. Pure text on Windows paths, with the system's answers given, so every
// system can test it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Drives.h"

namespace zelvar {

struct RWindowsWorldFacts {
  std::function<DriveKind(const std::string& driveRoot)> KindOfDrive;  // driveRoot: "c:/"
  RSystemPlaces Places;
  // The client folder and the game's own folders (its cache in AppData): reached whole,
  // wherever they are, and every folder above them protected.
  std::vector<std::string> GameFolders;
};

class TWindowsWorld {
 public:
  explicit TWindowsWorld(RWindowsWorldFacts facts);

  // Why path (an absolute Windows path in any of its forms) is not in the world; empty
  // when it is: inside a game folder, or on a local fixed drive and none of the drive
  // roots, the Windows folder and what it holds, the shared program folders themselves,
  // the users' profiles and what they hold, nor a folder above any of these.
  std::string Refusal(const std::string& path) const;

 private:
  struct RPlace {
    std::string Key;  // WindowsPathKey
    const char* Reason;
  };
  std::function<DriveKind(const std::string&)> kindOfDrive_;
  std::vector<std::string> games_;
  std::vector<RPlace> trees_;    // protected with everything in them
  std::vector<RPlace> folders_;  // protected themselves
};

}  // namespace zelvar
