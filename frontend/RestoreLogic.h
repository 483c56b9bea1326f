// The restore window's brain: it reads the chosen backup at once on a worker of its own,
// listing the plan as the entries are judged, asks about conflicts, restores, and names
// what came back. A window draws State() on its own timer after each Tick() and maps its
// buttons to the commands; nothing here calls into a window from another thread.
#pragma once

#include "cleanup/BackupRestore.h"
#include "frontend/RestorePlanLines.h"
#include "frontend/RestoreState.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace zelvar {

class TRestoreLogic {
 public:
  // What carries out a request: the real restore, or a test's stand-in around it.
  using TRestoreRunner = std::function<RRestoreResult(const RRestoreRequest&, TJobControl&)>;

  // Starts reading request's archive. Overwrite, DryRun and JudgeOnly are the logic's to set.
  // The window speaks language (0 Russian, 1 English).
  TRestoreLogic(RRestoreRequest request, unsigned language, TRestoreRunner run = RestoreBackup);
  ~TRestoreLogic();
  TRestoreLogic(const TRestoreLogic&) = delete;
  TRestoreLogic& operator=(const TRestoreLogic&) = delete;

  const RRestoreState& State() const { return state_; }

  // The window's timer: takes in what the work has found since the last tick. When the
  // work has ended it tells the outcome (an error, or the restore's summary) through UI().
  void Tick();
  void StopPressed();
  // Asks about the conflicts (UI().Ask) and starts the restore; nothing while it cannot,
  // nor while the client's game runs (said through UI()).
  void RestorePressed();
  // Closing while the archive is read stops the reading and waits for it; while the
  // files are restored it is refused (false).
  bool ClosePressed();

  const std::string& Archive() const { return request_.ArchivePath; }
  bool PlanRead() const { return planRead_; }
  const RRestoreResult& Planned() const { return planned_; }
  const RRestoreResult& Done() const { return done_; }

 private:
  struct RJob;
  void Begin(bool judgeOnly);
  void Finish(RRestoreResult result);
  void UpdateButtons();

  RRestoreRequest request_;
  unsigned language_;
  TRestoreRunner run_;
  TRestorePlanLines lines_;
  RRestoreState state_;
  std::shared_ptr<RJob> job_;
  std::thread worker_;
  bool restoring_ = false;
  bool planRead_ = false;
  RRestoreResult planned_;
  RRestoreResult done_;
};

// The request to restore archive into client through 7-Zip's library; none while no client
// is chosen (the reason has been shown then, in language).
std::optional<RRestoreRequest> RestoreRequestFor(const std::string& archive, const RWOTInfo& client,
                                                 const std::string& library, unsigned language);

}  // namespace zelvar
