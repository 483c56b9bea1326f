// The console's view of a long job: while the work runs on the caller's thread, a thread
// of its own reads the job every 100 ms, redraws the progress line from it and hands a
// Ctrl-C on to it as a stop, as the window's panel does with its timer and Stop.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "console/ProgressLine.h"
#include "core/JobControl.h"

namespace zelvar {

class TJobWatch {
 public:
  // The line tells the job in language.
  TJobWatch(TJobControl& job, TProgressLine& line, unsigned language);
  // Stops watching; the line is the caller's again.
  ~TJobWatch();
  TJobWatch(const TJobWatch&) = delete;
  TJobWatch& operator=(const TJobWatch&) = delete;

 private:
  void Poll();

  TJobControl& job_;
  TProgressLine& line_;
  unsigned language_;
  std::string shown_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool ending_ = false;
  std::thread watcher_;
};

}  // namespace zelvar
