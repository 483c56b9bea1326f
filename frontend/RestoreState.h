// Everything the restore window shows, as a value that a window draws: the plan grouped by
// place, the note, the progress of the step running, and the buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelvar {

enum class ERestoreLineKind : std::uint8_t {
  Coming,    // missing here or replaced: it comes back
  Conflict,  // here with other content, kept
  Refused,   // cannot come back; the text says why
};

struct RRestoreLine {
  std::string Text;  // the path below its group's folder, and what happens to it when it does not come back
  std::string Hint;  // the full path
  std::string Size;
  ERestoreLineKind Kind = ERestoreLineKind::Coming;
};

struct RRestoreGroup {
  std::string Caption;  // the place with its files and size: "Client folder (3 file(s), 1.20 MB)"
  std::string Hint;     // the group's folder; empty for other places
  // Only grows: lines are added while the archive is read, never changed or taken away.
  std::vector<RRestoreLine> Lines;
};

struct RRestoreButton {
  std::string Caption;
  bool Enabled = false;
};

struct RRestoreState {
  std::string Title;
  std::string WhatColumn;
  std::string SizeColumn;
  std::string Note;
  // Client folder, game cache, other places, always in this order; a window draws only
  // the groups that have lines.
  std::vector<RRestoreGroup> Groups;
  bool Working = false;      // the archive is being read or restored: the progress is shown
  std::string ProgressText;  // the step and its percentage: "Reading the backup… 40%"
  int Permille = -1;         // of the step; -1 while its size is not known yet
  RRestoreButton Restore;
  RRestoreButton Stop;
  RRestoreButton Close;
  bool Closed = false;  // the window's work is over: it closes
};

}  // namespace zelvar
