// The restore's plan as the window lists it: each judged entry under its place (the client
// folder, the game cache, other places), named below that place's folder.
#pragma once

#include "cleanup/BackupRestore.h"
#include "frontend/RestoreState.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zelvar {

class TRestorePlanLines {
 public:
  // The captions and the note in language (0 Russian, 1 English).
  TRestorePlanLines(const RWOTInfo& client, unsigned language);

  // The three groups, without lines yet.
  std::vector<RRestoreGroup> EmptyGroups() const;
  // Adds item's line to its group (nothing for an entry that is here as it is) and
  // updates that group's caption.
  void Add(const RRestoreItem& item, std::vector<RRestoreGroup>& groups);
  // The archive, and how many entries come back, conflict and cannot be restored.
  std::string Note(const std::string& archive) const;

  std::size_t Coming() const { return coming_; }
  std::size_t Conflicts() const { return conflicts_; }

 private:
  struct RPlace {
    std::string Folder;      // with its trailing separator; empty when not known
    std::string Comparable;  // the folder as the system compares paths
    std::size_t Files = 0;
    std::int64_t Bytes = 0;
  };
  std::string Caption(std::size_t group) const;

  unsigned language_;
  RPlace places_[3];
  std::size_t coming_ = 0;
  std::size_t conflicts_ = 0;
  std::size_t refused_ = 0;
};

// The question before a restore that meets conflicts: the first few named, Yes replaces
// them, No keeps them, Cancel restores nothing.
std::string RestoreConflictQuestion(const std::vector<std::string>& conflicts, unsigned language);

}  // namespace zelvar
