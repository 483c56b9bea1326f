/*
 * Mirrors a job's state into the progress line from a second thread, which the destructor wakes
 * and joins.
 */
#include "console/JobWatch.h"

#include <chrono>

#include "core/JobText.h"
#include "platform/Terminal.h"

namespace zelvar {

TJobWatch::TJobWatch(TJobControl& job, TProgressLine& line, unsigned language)
    : job_(job), line_(line), language_(language) {
  watcher_ = std::thread([this] {
    std::unique_lock<std::mutex> guard(lock_);
    while (!wake_.wait_for(guard, std::chrono::milliseconds(100), [this] { return ending_; })) Poll();
  });
}

TJobWatch::~TJobWatch() {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    // Set under the lock, so the wake-up cannot slip in between the watcher's check of ending_ and
    // its wait.
    ending_ = true;
  }
  wake_.notify_all();
  watcher_.join();
}

void TJobWatch::Poll() {
  if (StopRequestedBySignal()) job_.RequestStop();
  const std::string text = JobText(job_.Snapshot(), language_);
  // An unchanged text is not drawn again.
  if (text.empty() || text == shown_) return;
  shown_ = text;
  line_.Step(text);
}

}  // namespace zelvar
