// A statistics sender that keeps every hit as a line of text, for tests that check what
// an operation reports: "event category/action/label/value", "screen name",
// "timing category/variable/label".
#pragma once

#include "core/Statistics.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelvar::test {

class RecordingSender final : public IStatisticsSender {
 public:
  void SendEvent(const std::string& category, const std::string& action, const std::string& label,
                 std::int32_t value) override {
    hits.push_back("event " + category + "/" + action + "/" + label + "/" + std::to_string(value));
  }
  void SendScreenView(const std::string& name) override { hits.push_back("screen " + name); }
  void SendTiming(const std::string& category, const std::string& variable, std::uint32_t,
                  const std::string& label) override {
    hits.push_back("timing " + category + "/" + variable + "/" + label);
  }
  std::vector<std::string> hits;
};

}  // namespace zelvar::test
