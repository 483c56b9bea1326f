// The seam of the usage-statistics sender. Callers decide by SendStatistics whether to
// hand a hit over at all; the sender refuses everything while it has no tracking id.
#pragma once

#include <cstdint>
#include <string>

namespace zelvar {

class IStatisticsSender {
 public:
  virtual ~IStatisticsSender() = default;
  virtual void SendEvent(const std::string& category, const std::string& action, const std::string& label = {},
                         std::int32_t value = -1) = 0;
  virtual void SendScreenView(const std::string& screenName) = 0;
  virtual void SendTiming(const std::string& category, const std::string& variable, std::uint32_t timeMs,
                          const std::string& label = {}) = 0;
};

// The sender in force. Until start-up installs the real one this is a sender that sends
// nothing, the state of a build without a tracking identifier.
IStatisticsSender& Statistics();
void SetStatisticsSender(IStatisticsSender* sender);

}  // namespace zelvar
