/*
 * Turns usage events into Measurement Protocol hits and posts them from one worker thread. The
 * Send methods build an RHit and give it to Push, which adds the configuration and queues it; Work
 * takes hits off in order, lets HitFields lay them out and sends them with PostForm. Sender and
 * worker meet only in TShared, which holds the queue, the wake-up pair and the stop flag. The
 * destructor raises that flag and joins the thread.
 */
#include "net/GoogleAnalytics.h"

#include "net/FormPost.h"
#include "net/HttpTransfer.h"
#include "platform/CpuId.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <thread>

namespace zelvar {
namespace {

std::string Cut(const std::string& text, std::size_t max) { return text.size() > max ? text.substr(0, max) : text; }

// Cutting once at construction lets Push copy config_ into each hit as it is; CollectURL is left
// whole.
RTrackingConfig CutConfig(RTrackingConfig c) {
  c.ProtocolVersion = Cut(c.ProtocolVersion, 255);
  c.TrackingID = Cut(c.TrackingID, 255);
  c.ClientID = Cut(c.ClientID, 255);
  c.AppName = Cut(c.AppName, 100);
  c.AppVersion = Cut(c.AppVersion, 100);
  c.AppID = Cut(c.AppID, 150);
  c.AppInstallerID = Cut(c.AppInstallerID, 150);
  c.UserLanguage = Cut(c.UserLanguage, 20);
  return c;
}

// The worker pauses after every turn, not just when idle, so it sends at most about four hits a
// second.
constexpr auto kTurnPause = std::chrono::milliseconds(250);
constexpr int kAttempts = 3;

}  // namespace

std::vector<std::pair<std::string, std::string>> HitFields(const RHit& hit) {
  const RTrackingConfig& c = hit.Config;
  // These four go out even when empty; the optional ones below are added only when set.
  std::vector<std::pair<std::string, std::string>> f = {
      {"v", c.ProtocolVersion}, {"tid", c.TrackingID}, {"cid", c.ClientID}, {"an", c.AppName}};
  for (const auto& [name, value] : {std::pair<const char*, const std::string&>{"av", c.AppVersion},
                                    {"aid", c.AppID},
                                    {"aiid", c.AppInstallerID},
                                    {"ul", c.UserLanguage}})
    if (!value.empty()) f.emplace_back(name, value);
  switch (hit.Type) {
    case HitType::Event:
      f.insert(f.end(), {{"t", "event"}, {"ec", hit.Category}, {"ea", hit.Action}});
      if (!hit.Label.empty()) f.emplace_back("el", hit.Label);
      // Zero is a real value and is sent; a negative one means none.
      if (hit.Value >= 0) f.emplace_back("ev", std::to_string(hit.Value));
      break;
    case HitType::ScreenView: f.insert(f.end(), {{"t", "screenview"}, {"cd", hit.ScreenName}}); break;
    case HitType::Timing:
      f.insert(f.end(),
               {{"t", "timing"}, {"utc", hit.Category}, {"utv", hit.Action}, {"utt", std::to_string(hit.Time)}});
      if (!hit.Label.empty()) f.emplace_back("utl", hit.Label);
      break;
  }
  return f;
}

void TTasksQueue::Push(const RHit& hit) {
  std::lock_guard<std::mutex> guard(lock_);
  hits_.push_back(hit);
}

bool TTasksQueue::Pop(RHit& hit) {
  std::lock_guard<std::mutex> guard(lock_);
  if (hits_.empty()) return false;
  // Taking the front keeps the hits in the order they were pushed.
  hit = std::move(hits_.front());
  hits_.erase(hits_.begin());
  return true;
}

std::size_t TTasksQueue::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return hits_.size();
}

std::string MakeClientID() {
  try {
    // All ones is the fallback: each half XORs two equal words, which gives "00000000-00000000".
    std::array<std::uint32_t, 4> r{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    if (auto leaf = CpuIdLeaf1()) r = *leaf;
    char text[32];
    std::snprintf(text, sizeof text, "%08X-%08X", r[0] ^ r[2], r[1] ^ r[3]);
    return text;
  } catch (...) {
    return "None";
  }
}

// What the worker shares with the sender; the worker holds its own reference.
struct TGoogleAnalytics::TShared {
  TTasksQueue queue;
  std::mutex wakeLock;
  std::condition_variable wake;
  std::atomic<bool> stop{false};
  std::string userAgent;
};

// Static and holding its own reference, so it never touches the sender object itself.
void TGoogleAnalytics::Work(std::shared_ptr<TShared> shared) {
  while (!shared->stop) {
    RHit hit;
    if (shared->queue.Pop(hit)) {
      RFormPost post;
      post.URL = hit.Config.CollectURL;
      post.UserAgent = shared->userAgent;
      post.Headers = {"Accept-Charset: windows-1251"};
      post.Fields = HitFields(hit);
      // The condition does the work: it ends on the first successful post, on a stop, or after
      // three attempts, and a hit that failed three times is dropped.
      for (int attempt = 0; attempt < kAttempts && !shared->stop && !PostForm(post, &shared->stop); ++attempt) {
      }
    }
    std::unique_lock<std::mutex> lock(shared->wakeLock);
    // Push does not notify, so a new hit waits for the next turn; only the destructor cuts this
    // pause short.
    shared->wake.wait_for(lock, kTurnPause, [&] { return shared->stop.load(); });
  }
  // Hits still queued are dropped: the end of the program never waits for them.
}

TGoogleAnalytics::TGoogleAnalytics(RTrackingConfig config)
    : config_(CutConfig(std::move(config))),
      timerStart_(std::chrono::steady_clock::now()),
      shared_(std::make_shared<TShared>()) {
  // Initialised here, on the caller's thread, before the worker uses the library.
  EnsureCurlInitialized();
  // Must be set before the thread starts, because the worker reads userAgent without a lock.
  if (!config_.AppName.empty() && !config_.AppVersion.empty())
    shared_->userAgent = config_.AppName + "/" + config_.AppVersion;
  worker_ = std::thread(Work, shared_);
}

TGoogleAnalytics::~TGoogleAnalytics() {
  {
    // Changing stop under wakeLock keeps the worker from missing the notification between testing
    // the flag and going to sleep.
    std::lock_guard<std::mutex> guard(shared_->wakeLock);
    shared_->stop = true;
  }
  shared_->wake.notify_all();
  // The stop flag also aborts a post in flight, so this returns at once.
  if (worker_.joinable()) worker_.join();
}

void TGoogleAnalytics::StartTimer() { timerStart_ = std::chrono::steady_clock::now(); }

std::uint32_t TGoogleAnalytics::ElapsedMs() const {
  auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - timerStart_).count();
  if (ms < 0) return 0;
  // The count is held at the 32-bit maximum, reached after about 49.7 days, instead of wrapping to
  // a small number.
  if (ms > 0xFFFFFFFFLL) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(ms);
}

void TGoogleAnalytics::Push(RHit hit) {
  if (config_.TrackingID.empty()) return;
  // The hit carries its own copy, so the worker never reads config_.
  hit.Config = config_;
  shared_->queue.Push(hit);
}

void TGoogleAnalytics::SendEvent(const std::string& category, const std::string& action, const std::string& label,
                                 std::int32_t value) {
  RHit hit;
  hit.Type = HitType::Event;
  hit.Category = Cut(category, 150);
  hit.Action = Cut(action, 255);
  hit.Label = Cut(label, 255);
  hit.Value = value;
  Push(std::move(hit));
}

void TGoogleAnalytics::SendScreenView(const std::string& screenName) {
  RHit hit;
  hit.Type = HitType::ScreenView;
  hit.ScreenName = Cut(screenName, 255);
  Push(std::move(hit));
}

void TGoogleAnalytics::SendTiming(const std::string& category, const std::string& variable, std::uint32_t timeMs,
                                  const std::string& label) {
  RHit hit;
  hit.Type = HitType::Timing;
  hit.Category = Cut(category, 150);
  hit.Action = Cut(variable, 255);
  hit.Time = timeMs;
  hit.Label = Cut(label, 255);
  Push(std::move(hit));
}

// A hit being posted has already left the queue and is not counted.
std::size_t TGoogleAnalytics::Queued() const { return shared_->queue.Count(); }

}  // namespace zelvar
