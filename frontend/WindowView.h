// What the window's logic asks of a window: draw the window's state, run long work off its
// own thread under a modal panel, ask for a file, and hand things to the desktop. The Qt
// window implements it; the native Windows window too. Questions and messages go through
// UI() as everywhere.
#pragma once

#include "core/JobControl.h"
#include "frontend/FileQuestion.h"
#include "frontend/WindowState.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zelvar {

class IWindowView {
 public:
  virtual ~IWindowView() = default;

  // The window as it is now (see WindowState.h); called on the window's thread after every
  // change, the ticks of the refresh timer included.
  virtual void Draw(const RWindowState& state) = 0;
  // The chosen file, or nothing when the user cancelled.
  virtual std::optional<std::string> AskFile(const RFileQuestion& question) = 0;

  // Runs work on a worker while the window keeps processing its events; an exception of
  // work comes back here.
  virtual void RunOffWindowThread(const std::function<void()>& work) = 0;
  // The scan panel, up from BeginScan to EndScan; while it is up the actions wait. It
  // draws what it reads of job on the view's own timer: the files found so far, and over
  // it the download's panel while job is Downloading.
  virtual void BeginScan(const TJobControl& job) = 0;
  virtual void EndScan() = 0;

  // Long work under a modal panel with Stop: the panel is the one of job's phase as the
  // work begins (Compressing or Checking: the backup's, Deleting: the deletion's) and
  // draws what it reads of job on the view's own timer; Stop asks job to stop. work runs
  // off the window's thread and tells whether it went well; a failed one closes its panel
  // at once. Nothing of the work calls into the view.
  virtual void RunJob(TJobControl& job, const std::function<bool()>& work) = 0;

  // The restore window with archive already chosen; it returns when that window closes.
  virtual void OpenRestore(const std::string& archive) = 0;

  // The desktop: false when the folder or address could not be handed over, or the
  // program not started.
  virtual bool HandToDesktop(const std::string& target) = 0;
  virtual bool LaunchProgram(const std::string& exe, const std::string& winePrefix) = 0;
};

}  // namespace zelvar
