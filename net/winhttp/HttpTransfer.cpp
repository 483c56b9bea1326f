// The transfer engine over the system's WinHTTP: the libcurl engine's rules and limits,
// the same outcome codes.
#include "net/HttpTransfer.h"

#include "net/AttemptRules.h"
#include "net/Http.h"
#include "net/winhttp/WinHttpRequest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zelvar {
namespace {

using Clock = std::chrono::steady_clock;

// Also the longest a stop request or a passed deadline normally goes unnoticed while a call
// blocks.
constexpr auto kWatchInterval = std::chrono::milliseconds(50);
constexpr std::size_t kDefaultBufferSize = 16 * 1024;
constexpr std::size_t kMaxBufferSize = 10 * 1024 * 1024;

enum class Ending { Done, Failed, Refused, TooLarge, Threw, Stopped, TimedOut };

// WinHTTP's calls block; this thread ends them when the caller stops the request, the
// deadline passes or the body comes slower than the minimum rate.
class TWatch {
 public:
  // The thread starts inside the initialiser list and uses the other members at once, so thread_
  // must stay the last one declared.
  TWatch(const TransferOptions& options, Clock::time_point deadline, TWinHttpRequest& request)
      : options_(options), deadline_(deadline), request_(request), thread_([this] { Run(); }) {}
  // Setting done_ under the mutex keeps the wake-up from being lost between the thread's test and
  // its wait. The join ensures that Run no longer touches the request, which must therefore
  // outlive the watch.
  ~TWatch() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Received(std::int64_t bytes) { received_ += bytes; }
  Ending Verdict() const { return verdict_.load(); }

 private:
  void Run() {
    auto windowStart = Clock::now();
    std::int64_t windowBytes = 0;
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kWatchInterval, [this] { return done_; })) {
      const auto now = Clock::now();
      Ending verdict = Ending::Done;
      if (StopAsked(options_))
        verdict = Ending::Stopped;
      else if (now >= deadline_)
        verdict = Ending::TimedOut;
      else if (options_.MinRate > 0 && options_.MinRateWindow > 0 &&
               now - windowStart >= std::chrono::milliseconds(options_.MinRateWindow)) {
        // MinRate is per second and the window in milliseconds: 1000 bytes/s over 30000 ms asks
        // for 30000 bytes. Windows follow one another without overlap, each counting only the
        // bytes since its own start.
        if (received_ - windowBytes < options_.MinRate * options_.MinRateWindow / 1000) verdict = Ending::TimedOut;
        windowStart = now;
        windowBytes = received_;
      }
      if (verdict != Ending::Done) {
        // Stored before Abort, so that the transfer thread, once its call breaks off, finds the
        // reason in Verdict().
        verdict_ = verdict;
        request_.Abort();
        return;
      }
    }
  }

  const TransferOptions& options_;
  const Clock::time_point deadline_;
  TWinHttpRequest& request_;
  std::atomic<std::int64_t> received_{0};
  std::atomic<Ending> verdict_{Ending::Done};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

struct RAttempt {
  Ending End = Ending::Failed;
  bool Started = false;   // the body began: the loop ends even when it broke later
  std::int32_t Code = 0;  // the failure's number, or the status of a refusal
};

RAttempt RunAttempt(const TransferOptions& options, const TransferSink& sink, Clock::time_point deadline) {
  RAttempt attempt;
  TWinHttpRequest request(options.URL, L"GET", options.Headers, {options.ConnectTimeout, options.ReadTimeout, 10});
  TWatch watch(options, deadline, request);
  const auto ended = [&](Ending otherwise) {
    attempt.End = watch.Verdict() != Ending::Done ? watch.Verdict() : otherwise;
    attempt.Code = request.Error();
    return attempt;
  };
  if (!request.Send()) return ended(Ending::Failed);
  // An answer whose status is not 2xx is the server's refusal: its page is no body.
  if (!IsSuccessStatus(request.Status())) {
    attempt.End = Ending::Refused;
    attempt.Code = request.Status();
    return attempt;
  }
  const std::int64_t length = request.ContentLength();
  if (length > options.MaxSize) return ended(Ending::TooLarge);
  const std::size_t size =
      options.BufferSize > 0 ? std::clamp<std::size_t>(options.BufferSize, 1024, kMaxBufferSize) : kDefaultBufferSize;
  std::vector<char> buffer(size);
  std::int64_t received = 0;
  attempt.Started = true;
  try {
    if (sink.Start) sink.Start(length);
    for (;;) {
      const std::int64_t got = request.Read(buffer.data(), buffer.size());
      if (got < 0) return ended(Ending::Failed);
      if (got == 0) break;
      if (got > options.MaxSize - received) return ended(Ending::TooLarge);
      received += got;
      watch.Received(got);
      sink.Write(buffer.data(), static_cast<std::size_t>(got));
    }
  } catch (...) {
    attempt.End = Ending::Threw;
    return attempt;
  }
  return ended(Ending::Done);
}

}  // namespace

// WinHTTP needs no process-wide set-up.
void EnsureCurlInitialized() {}

TransferOutcome PerformTransfer(const TransferOptions& options, const TransferSink& sink) {
  TransferOutcome outcome{true, -1};
  const Clock::time_point deadline =
      options.Deadline < 0 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(options.Deadline);
  const int attempts = std::max(1, static_cast<int>(options.Attempts));
  for (int i = 0; i < attempts; ++i) {
    if (i > 0 && !PauseBeforeAttempt(options, deadline))
      return StopAsked(options) ? TransferOutcome{true, kStoppedCode} : outcome;
    RAttempt attempt;
    try {
      attempt = RunAttempt(options, sink, deadline);
      if (attempt.End == Ending::Done || (attempt.End == Ending::Failed && attempt.Started)) {
        if (sink.Finish) sink.Finish();
        return {false, 200};
      }
    } catch (...) {
      attempt.End = Ending::Threw;
    }
    try {
      if (sink.Discard) sink.Discard();
    } catch (...) {
    }
    switch (attempt.End) {
      case Ending::Refused: return {true, attempt.Code};
      case Ending::TooLarge: return {true, kBodyTooLargeCode};
      case Ending::Stopped: return {true, kStoppedCode};
      case Ending::Threw: outcome = {true, -1}; break;
      case Ending::TimedOut:
        outcome = {true, kTimedOutCode};
        if (Clock::now() >= deadline) return outcome;  // no time left to try again
        break;
      default: outcome = {true, attempt.Code}; break;
    }
  }
  return outcome;
}

}  // namespace zelvar
