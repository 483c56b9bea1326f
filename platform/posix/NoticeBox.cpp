/*
 * Shows nothing and returns false, whatever the two texts are.
 */
#include "platform/NoticeBox.h"

namespace zelvar {

bool ShowNoticeBox(const std::string&, const std::string&) { return false; }

}  // namespace zelvar
