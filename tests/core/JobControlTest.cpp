// The job control as a worker and a poller use it at once, and the lines both views show.
#include "core/JobControl.h"
#include "core/JobText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zelvar {
namespace {

// A worker that moves through phases, each with counters of its own: a poller never sees
// one phase with another's counters, and a stop asked from the poller reaches the worker.
TEST(JobControl, APollerSeesEachPhaseWithItsOwnCountersAndItsStopReachesTheWorker) {
  TJobControl job;
  std::uint64_t rounds = 0;
  std::thread worker([&] {
    while (!job.StopRequested()) {
      ++rounds;
      job.Begin(JobPhase::Compressing, 1000);
      for (int i = 0; i < 10; ++i) job.SetDone(static_cast<std::uint64_t>(i) * 100);
      job.Begin(JobPhase::Deleting, 7);
      job.SetItem("item");
      for (int i = 0; i < 7; ++i) job.Add(1);
    }
  });
  bool sawBoth[2] = {false, false};
  // Bounded by time, not by rounds: under Wine the worker may not run at all for the
  // first hundred thousand polls.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!(sawBoth[0] && sawBoth[1]) && std::chrono::steady_clock::now() < deadline) {
    const RJobSnapshot shot = job.Snapshot();
    if (shot.Phase == JobPhase::Compressing) {
      sawBoth[0] = true;
      ASSERT_EQ(shot.Total, 1000U);
      ASSERT_EQ(shot.Done % 100, 0U);
    } else if (shot.Phase == JobPhase::Deleting) {
      sawBoth[1] = true;
      ASSERT_EQ(shot.Total, 7U);
      ASSERT_LE(shot.Done, 7U);
    }
  }
  job.RequestStop();
  worker.join();
  EXPECT_TRUE(sawBoth[0] && sawBoth[1]) << rounds;
  EXPECT_TRUE(job.Snapshot().Stopping);
  job.Reset();
  const RJobSnapshot fresh = job.Snapshot();
  EXPECT_EQ(fresh.Phase, JobPhase::Idle);
  EXPECT_FALSE(fresh.Stopping);
  EXPECT_EQ(fresh.Done, 0U);
  EXPECT_TRUE(fresh.Item.empty());
}

TEST(JobText, EachPhaseSaysWhatItDoesWithWhatIsKnownInBothLanguages) {
  const struct {
    JobPhase Phase;
    std::uint64_t Done, Total;
    const char* English;
    const char* Russian;
  } cases[] = {
      {JobPhase::Idle, 5, 10, "", ""},
      {JobPhase::Scanning, 0, 0, "Scanning...", "Сканирование..."},
      {JobPhase::Scanning, 12345, 0, "Scanning... 12345 files", "Сканирование... 12345 файлов"},
      {JobPhase::Downloading, 0, 0, "Loading from server...", "Загрузка с сервера..."},
      {JobPhase::Downloading, 42, 100, "Loading from server... 42%", "Загрузка с сервера... 42%"},
      {JobPhase::Compressing, 0, 0, "Backup compression... ", "Сжатие бэкапа... "},
      {JobPhase::Compressing, 1, 3, "Backup compression... 33%", "Сжатие бэкапа... 33%"},
      {JobPhase::Checking, 3, 3, "Checking the archive… 100%", "Проверка архива… 100%"},
      {JobPhase::Deleting, 0, 200029, "Deleting files...", "Удаление файлов..."},
      {JobPhase::Deleting, 29963, 0, "Deleting files... 29,963", "Удаление файлов... 29\u00A0963"},
      {JobPhase::Deleting, 29963, 200029, "Deleting files... 29,963 of 200,029",
       "Удаление файлов... 29\u00A0963 из 200\u00A0029"},
      {JobPhase::Deleting, 1001, 1000, "Deleting files... 1,001", "Удаление файлов... 1\u00A0001"},
      {JobPhase::Reading, 1, 2, "Reading the backup… 50%", "Чтение бэкапа… 50%"},
      {JobPhase::Restoring, 2, 1, "Checking and restoring the files… 100%", "Проверка и восстановление файлов… 100%"},
      {JobPhase::Placing, 0, 0, "Putting the files in place…", "Файлы ставятся на место…"},
  };
  for (const auto& c : cases) {
    RJobSnapshot shot;
    shot.Phase = c.Phase;
    shot.Done = c.Done;
    shot.Total = c.Total;
    EXPECT_EQ(JobText(shot, 1), c.English);
    EXPECT_EQ(JobText(shot, 0), c.Russian);
  }
}

}  // namespace
}  // namespace zelvar
