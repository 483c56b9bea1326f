// The console's watcher of a job: a Ctrl-C reaches the job while the work runs.
#include "console/JobWatch.h"
#include "core/Language.h"
#include "platform/Terminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zelvar {
namespace {

TEST(JobWatch, AStopSignalledToTheProcessStopsTheWatchedJob) {
  ClearStopRequest();
  TJobControl job;
  TProgressLine line(false);
  bool stopped = false;
  {
    const TJobWatch watch(job, line, kEnglish);
    job.Begin(JobPhase::Deleting, 10);
    RecordStopSignal();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!job.StopRequested() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stopped = job.StopRequested();
  }
  ClearStopRequest();
  EXPECT_TRUE(stopped);
}

}  // namespace
}  // namespace zelvar
