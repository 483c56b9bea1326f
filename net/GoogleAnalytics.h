// Usage statistics over the Measurement Protocol: callers queue hits, one worker thread
// posts them in the background. Without a tracking identifier nothing is ever queued.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Statistics.h"

namespace zelvar {

// The fixed part of every hit; texts longer than the protocol allows are cut.
struct RTrackingConfig {
  std::string ProtocolVersion = "1";
  std::string TrackingID;
  std::string ClientID;
  std::string AppName;
  std::string AppVersion;
  std::string AppID;
  std::string AppInstallerID;
  std::string UserLanguage;
  std::string CollectURL;
};

enum class HitType : std::uint8_t { Event = 0, ScreenView = 1, Timing = 3 };

struct RHit {
  RTrackingConfig Config;
  HitType Type = HitType::Event;
  std::string Category;  // event and timing
  std::string Action;    // event action, or the timing's variable
  std::string Label;
  std::int32_t Value = -1;  // event value; -1 = none
  std::uint32_t Time = 0;   // timing, ms
  std::string ScreenName;
};

// The form fields of a hit, in the protocol's order.
std::vector<std::pair<std::string, std::string>> HitFields(const RHit& hit);

class TTasksQueue {
 public:
  void Push(const RHit& hit);
  bool Pop(RHit& hit);
  std::size_t Count() const;

 private:
  mutable std::mutex lock_;
  std::vector<RHit> hits_;
};

// "XXXXXXXX-XXXXXXXX" from the processor's identification, "00000000-00000000" without
// it, "None" on failure.
std::string MakeClientID();

class TGoogleAnalytics final : public IStatisticsSender {
 public:
  explicit TGoogleAnalytics(RTrackingConfig config);
  // Stops the worker: queued hits are dropped, a post in flight is waited for.
  ~TGoogleAnalytics() override;
  TGoogleAnalytics(const TGoogleAnalytics&) = delete;
  TGoogleAnalytics& operator=(const TGoogleAnalytics&) = delete;

  void StartTimer();
  std::uint32_t ElapsedMs() const;

  void SendEvent(const std::string& category, const std::string& action, const std::string& label = {},
                 std::int32_t value = -1) override;
  void SendScreenView(const std::string& screenName) override;
  void SendTiming(const std::string& category, const std::string& variable, std::uint32_t timeMs,
                  const std::string& label = {}) override;

  std::size_t Queued() const;

 private:
  struct TShared;
  static void Work(std::shared_ptr<TShared> shared);
  void Push(RHit hit);

  RTrackingConfig config_;
  std::chrono::steady_clock::time_point timerStart_;
  std::shared_ptr<TShared> shared_;
  std::thread worker_;
};

}  // namespace zelvar
