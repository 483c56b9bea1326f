// Removing entries relative to opened folders. A folder is reached from a root the program
// chose, one component at a time, never through a link; each folder opened is compared
// with the identity its listing saw. So a folder swapped for a link (or for another
// folder) after it was listed can never lead a removal outside the tree it was meant for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DirectoryWalker.h"
#include "platform/FileIdentity.h"

namespace zelvar {

struct RRemovalEntry {
  std::string Name;
  EntryKind Kind = EntryKind::File;
  RNodeIdentity Identity;  // set for folders: what a later open must find
};

enum class ERemovalOutcome : std::uint8_t {
  Done,       // removed, or opened
  Gone,       // nothing of that name any more: no failure
  Changed,    // not what the listing saw (a link or another folder in its place)
  Different,  // a file that is not the version it was expected to be (written or touched since)
  NotEmpty,   // a folder that still holds entries
  Failed,     // the system refused; Reason says why
};

struct RRemovalStatus {
  ERemovalOutcome Outcome = ERemovalOutcome::Done;
  std::string Reason;  // short English text, for Failed
  bool Ok() const { return Outcome == ERemovalOutcome::Done; }
};

// One folder opened for removal. Move-only; closes when destroyed.
class TRemovalFolder {
 public:
  // Opens a root the program chose (the client folder, the cache folder, a prefix's
  // drive): links along its own path are followed, nothing below it ever is.
  static TRemovalFolder OpenRoot(const std::string& path, RRemovalStatus& status);

  TRemovalFolder() = default;
  TRemovalFolder(TRemovalFolder&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
  TRemovalFolder& operator=(TRemovalFolder&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = other.handle_;
      other.handle_ = -1;
    }
    return *this;
  }
  TRemovalFolder(const TRemovalFolder&) = delete;
  TRemovalFolder& operator=(const TRemovalFolder&) = delete;
  ~TRemovalFolder() { Close(); }

  bool IsOpen() const { return handle_ >= 0; }

  // Every entry but "." and ".."; folders carry their identity.
  RRemovalStatus List(std::vector<RRemovalEntry>& entries) const;
  // What name is now, without following a link; Gone when it is not there.
  RRemovalStatus Inspect(std::string_view name, RRemovalEntry& entry) const;
  // A subfolder by name, never through a link; with expected, only that very folder.
  TRemovalFolder OpenChild(std::string_view name, const RNodeIdentity* expected, RRemovalStatus& status) const;
  // Removes a file, link or other non-folder entry; a folder of that name is Changed.
  // With expected, only that very version of it (Different otherwise), compared through
  // this folder just before it goes. removedBytes, when given, gets the size of the
  // regular file removed (0 for anything else).
  RRemovalStatus RemoveFile(std::string_view name, const RFileIdentity* expected = nullptr,
                            std::uint64_t* removedBytes = nullptr) const;
  // Removes an empty subfolder (NotEmpty otherwise); a link of that name is Changed.
  RRemovalStatus RemoveFolder(std::string_view name) const;

 private:
  explicit TRemovalFolder(std::intptr_t handle) : handle_(handle) {}
  // The one part of a handle's life that is the system's own.
  void Close();
  std::intptr_t handle_ = -1;  // a descriptor here, a handle on Windows
};

}  // namespace zelvar
