// The console run's progress line on standard error: the current step, redrawn in place.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zelvar {

class TProgressLine {
 public:
  // Shown only when enabled and standard error is a terminal.
  explicit TProgressLine(bool enabled);
  ~TProgressLine();

  void Step(const std::string& text);
  // The step with a percentage; redrawn at most a few times a second.
  void Percent(std::uint64_t done, std::uint64_t total);
  void Done();

 private:
  void Draw(const std::string& line);
  bool shown_;
  std::string step_;
  std::size_t width_ = 0;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace zelvar
